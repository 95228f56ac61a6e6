from lib import Map, Mission
from kinds import *

def build():
    m = Map('map14', 'RUINS')
    m.texture(0, 'dirt.bmp', 'sand', (130, 115, 90), (85, 72, 55))
    m.texture(1, 'stone.bmp', 'stone', (165, 155, 140), (95, 88, 78))
    m.texture(2, 'brick.bmp', 'brick', (140, 95, 75), (160, 150, 135))
    m.texture(3, 'rubble.bmp', 'rock', (140, 130, 115), (75, 68, 58))
    m.texture(4, 'plaster.bmp', 'plaster', (190, 180, 160), (120, 112, 98))
    m.texture(5, 'wood.bmp', 'wood', (110, 80, 50), (60, 42, 25))
    m.texture(6, 'grass.bmp', 'grass', (95, 115, 60), (55, 70, 35))
    m.comment('a bombed-out quarter: dirt, weeds, broken walls')
    m.ground(-340, -340, 340, 340, 0)
    m.room(-350, -350, 350, 350, -10, 44, 3, t=12, note='rubble heaped round the quarter')
    m.box(-300, 0, 150, -150, 1, 300, 6, 'weeds')
    m.comment('the broken church: walls of uneven height, a half floor reached by a rubble ramp')
    m.box(-120, 0, 60, -114, 40, 240, 1, 'church west wall')
    m.box(114, 0, 60, 120, 26, 160, 1, 'church east wall, broken'); m.box(114, 0, 200, 120, 36, 240, 1, 'church east wall')
    m.box(-120, 0, 234, 120, 50, 240, 1, 'church north wall')
    m.box(-120, 0, 60, -40, 30, 66, 1, 'church south wall west'); m.box(40, 0, 60, 120, 18, 66, 1, 'church south wall east, broken')
    m.box(-114, 30, 160, 0, 34, 234, 5, 'surviving gallery')
    m.ramp(-114, 0, 80, -60, 34, 160, '+z', 3, 1, 'rubble ramp up to the gallery')
    for x in (-60, 0, 60):
        m.box(x - 6, 0, 120, x + 6, 44, 132, 1, 'column')
    m.box(20, 0, 180, 60, 8, 200, 1, 'fallen column')
    m.comment('the square to the south: broken houses')
    m.box(-300, 0, -60, -200, 22, -54, 2, 'house wall'); m.box(-300, 0, -60, -294, 22, 40, 2, 'house wall')
    m.box(-300, 0, 34, -240, 14, 40, 2, 'house wall, broken')
    m.box(-220, 0, -54, -214, 30, 0, 4, 'house wall')
    m.box(180, 0, -200, 300, 30, -194, 2, 'house wall'); m.box(294, 0, -200, 300, 30, -80, 2, 'house wall')
    m.box(180, 0, -200, 186, 16, -120, 2, 'house wall, broken')
    m.box(200, 27, -194, 294, 30, -140, 5, 'floor beams, flush with the ramp'); m.ramp(220, 0, -140, 260, 30, -90, '-z', 3, 1, 'rubble ramp to the beams')
    m.comment('rubble heaps and a bunker in the south-west')
    m.ramp(-60, 0, -160, 0, 14, -100, '+x', 3, 1, 'rubble'); m.ramp(0, 0, -160, 60, 14, -100, '-x', 3, 1, 'rubble')
    m.ramp(80, 0, 40, 120, 10, 60, '+z', 3, 1, 'rubble at the church door')
    m.room(-300, -300, -200, -220, 0, 28, 1, doors={'n': [(-250, 14, 24)]}, roof=1, note='cellar bunker')
    m.box(60, 0, -300, 140, 12, -280, 2, 'broken wall')
    m.box(-160, 0, -220, -140, 18, -160, 2, 'chimney stack')
    m.box(140, 0, 240, 200, 16, 300, 5, 'burnt cart')
    m.box(240, 0, 100, 260, 40, 120, 1, 'lone tower'); m.box(240, 40, 100, 280, 43, 140, 5, 'tower top')
    m.comment('standing wall fragments: the quarter is broken into pockets, not one open field')
    for (x0, z0, x1, z1, h) in ((180, 160, 186, 230, 34), (-90, -20, -30, -14, 30), (40, 10, 100, 16, 28), (-200, 90, -194, 170, 32),
                                (150, -120, 156, -50, 30), (-150, -130, -90, -124, 26), (200, 20, 206, 90, 32), (-30, 260, 40, 266, 30)):
        m.box(x0, 0, z0, x1, h, z1, 2, 'wall fragment')
    sp = dict(south=(0, -320), sq=(0, -40), sq_w=(-150, -20), sq_e=(140, -40), rubble=(-8, -130, 12), house_w=(-260, -20), house_e=(240, -160),
              beams=(250, -170, 30), bunker=(-250, -260), bunker_out=(-250, -200), church=(0, 100), church_n=(0, 200), gallery=(-60, 200, 34),
              gallery2=(-100, 190, 34), nave_e=(80, 150), weeds=(-230, 230), ne=(300, 300), e=(310, 20), w=(-320, 100), se=(300, -300), sw=(-320, -320),
              church_door=(0, 40), cart=(170, 220))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.ramp_spots = ('rubble',)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=1)
    ms.story('RUINS EXTERMINATION',
             'A militia holds the ruins of the old quarter. Clear the square, the broken houses, '
             'the bunker and the church. A rubble ramp leads up to the church gallery; another to '
             'the beams of the east house.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'sq', 'sq_e', 'house_e', 'sq_w', 'house_w', 'church_door', 'church', 'church_n', 'weeds'], 'walk')
    ms.human('player', 'south', 0, c.prof(39, 0), 'pl_0', player=True)
    for sp, yaw, t, b, one in (('gallery', 0, 35, ('watch',), False),
                               ('house_w', 0, 17, ('hold',), True), ('church_n', 0, 38, ('hold',), False),
                               ('bunker', 180, 35, ('hold',), False)):
        c.add(sp, yaw, t, 1, b, one_weapon=one)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 're', 'release', sky=1)
    ms.story('RUINS: RELEASE',
             'Two aid workers are held by the militia, one in the cellar bunker in the south-west, '
             'one behind the north wall of the church. Clear the militia out of their way first: '
             'once you reach a hostage they walk to the south edge of the square on their own.')
    c = Cast(ms)
    ms.hold_ground = True  # the captors first, then the hostages
    ms.patrol('pl', ['se', 'house_e', 'sq_e', 'nave_e', 'cart', 'church_n', 'weeds', (-90, 215), 'sq_w', 'bunker_out', 'bunker', 'south'], 'walk')
    ms.human('player', 'se', 0, c.prof(26, 0), 'pl_0', player=True)
    h1 = hostage(c, (-90, 220), 'south', 41, 180)
    h2 = hostage(c, 'bunker', 'south', 23, 0)
    for sp, yaw, t, b in (('house_e', 0, 35, ('hold',)), ('sq_e', 0, 38, ('hold',)), ('cart', 0, 12, ('hold',)), ('weeds', 0, 11, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    release(ms, c, [(h1, (-90, 220)), (h2, 'bunker')], 'player', 'south', 'Free the two aid workers.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'cap', 'capture', sky=1)
    ms.story('RUINS: CAPTURE',
             'A case of evidence was hidden in the cellar bunker in the south-west, near where you '
             'come in. Take it with your free hand and get it out to the lone tower in the east, '
             'through the militia. Spare pistols lie on the square and by the east wall.')
    c = Cast(ms)
    ms.hold_ground = True  # the bunker first
    ms.patrol('pl', ['sw', 'bunker_out', (-250, -240), (-250, -280), 'bunker_out', 'sq_w', 'sq', 'sq_e', 'e', (250, 160)], 'rush')
    ms.human('player', 'sw', 0, c.prof(40, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('house_e', 180, 12, ('hold',)), ('cart', 180, 38, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    ms.weapon('sq', 21, 48)
    ms.weapon('e', 21, 48)
    capture(ms, c, 'player', 'bunker', (250, 160), 'Carry the case from the bunker to the lone tower.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'de', 'destroy', sky=4)
    ms.story('RUINS: DESTROY',
             'As the quarter burns, the militia keeps a radio on the church gallery and a computer '
             'in the east house. Wreck both: shoot them. You come in from the north-east.')
    c = Cast(ms)
    ms.patrol('pl', ['ne', 'cart', 'nave_e', 'church', 'gallery', 'church_door', 'sq', 'sq_e', 'house_e'], 'walk')
    ms.human('player', 'ne', 180, c.prof(3, 0), 'pl_0', player=True)
    for sp, yaw, t, b, one in (('sq', 0, 38, ('patrol', ['sq', 'sq_e']), False), ('house_e', 0, 17, ('hold',), True),
                               ('gallery2', 0, 35, ('watch',), False), ('church', 0, 11, ('hold',), False)):
        c.add(sp, yaw, t, 1, b, one_weapon=one)
    r = ms.article('radio', (-40, 210, 34), 10, 90)
    p = ms.article('pc', (270, -175), 4, 180)
    destroy(ms, [r, p], 'Destroy the radio on the gallery and the computer in the east house.')
    finish(ms, c); ms.write()
