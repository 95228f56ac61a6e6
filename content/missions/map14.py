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
    m.box(-220, 0, -60, -214, 30, 0, 4, 'house wall')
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
    sp = dict(south=(0, -320), sq=(0, -40), sq_w=(-150, -20), sq_e=(140, -40), rubble=(-8, -130, 12), house_w=(-260, -20), house_e=(240, -160),
              beams=(250, -170, 30), bunker=(-250, -260), bunker_out=(-250, -200), church=(0, 100), church_n=(0, 200), gallery=(-60, 200, 34),
              gallery2=(-100, 190, 34), nave_e=(80, 150), weeds=(-230, 230), ne=(300, 300), e=(310, 20), w=(-320, 100), se=(300, -300), sw=(-320, -320),
              church_door=(0, 40), cart=(170, 220))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.ramp_spots = ('rubble',)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=3)
    ms.brief('RUINS EXTERMINATION', '',
             'A militia holds the ruins of the old', 'quarter. Clear the square, the', 'broken houses and the church.',
             '',
             'A rubble ramp leads up to the church', 'gallery; another to the beams of', 'the east house.',
             '',
             'You carry a scoped G36 rifle and a', 'Desert Eagle pistol.', '',
             'Threats: three: a sniper on the', 'gallery, a rifleman in the church and', 'a case bomber by the cart.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'sq', 'sq_e', 'house_e', 'sq_w', 'house_w', 'church_door', 'church', 'church_n', 'weeds'], 'walk')
    ms.human('player', 'south', 0, c.prof(39, 0), 'pl_0', player=True)
    for sp, t, b in (('gallery', 4, ('watch',)), ('beams', 1, ('watch',)), ('sq', 17, ('patrol', ['sq', 'sq_w', 'sq_e'])), ('house_w', 17, ('hold',)),
                     ('church', 3, ('hold',)), ('nave_e', 2, ('patrol', ['nave_e', 'church_n'])), ('bunker', 35, ('hold',)), ('cart', 16, ('throw', 'church_door', ['cart']))):
        c.add(sp, 180, t, 1, b)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 're', 'release', sky=3)
    ms.brief('RUINS: RELEASE', '',
             'Two aid workers are held in the', 'church. Reach them; they will walk', 'to the south edge of the square.',
             '',
             'Once freed the militia will shoot at', 'them too, so clear the way first.', '',
             'You carry a scoped G36 rifle and a', 'Desert Eagle pistol.', '',
             'Threats: two militiamen: one with an', 'AKS-74U and case bombs on the', 'gallery, one with an SMG on the',
             'square.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'sq', 'church_door', 'church', 'church_n', 'nave_e', 'sq', 'south'], 'walk')
    ms.human('player', 'south', 0, c.prof(26, 0), 'pl_0', player=True)
    h1 = hostage(c, 'church_n', 'south', 41, 180)
    h2 = hostage(c, 'nave_e', 'south', 23, 270)
    for sp, t, b in (('gallery2', 17, ('watch',)), ('church', 35, ('hold',)), ('sq', 17, ('patrol', ['sq', 'sq_e'])), ('weeds', 12, ('hold',)),
                     ('beams', 1, ('watch',)), ('sq_w', 38, ('hold',))):
        c.add(sp, 180, t, 1, b)
    release(ms, c, [(h1, 'church_n'), (h2, 'nave_e')], 'player', 'south', 'Free the two aid workers in the church.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'cap', 'capture', sky=1)
    ms.brief('RUINS: CAPTURE', '',
             'A case of evidence was hidden in the', 'cellar bunker in the south-west.', 'Get it out to the lone tower in the',
             'east.', '',
             'You carry only a silenced PP2000', 'SMG, so one hand is free for the', 'case.', '',
             'Threats: one militiaman with an', 'AK-103.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'sq_w', 'bunker_out', 'bunker', 'bunker_out', 'sq', 'e'], 'walk')
    ms.player_type = 42  # one hand free for the case: a machine pistol in the other
    ms.human('player', 'south', 0, c.prof(2, 0), 'pl_0', player=True, one_weapon=True)
    for sp, t, b in (('bunker_out', 3, ('hold',)), ('sq_w', 4, ('patrol', ['sq_w', 'house_w'])), ('rubble', 17, ('throw', 'sq', ['rubble'])),
                     ('sq_e', 2, ('hold',)), ('e', 3, ('watch',)), ('beams', 1, ('watch',))):
        c.add(sp, 180, t, 1, b)
    capture(ms, c, 'player', 'bunker', (250, 160), 'Carry the case from the bunker to the lone tower.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'de', 'destroy', sky=4)
    ms.brief('RUINS: DESTROY', '',
             'The militia set up a radio on the', 'church gallery and a computer in the', 'east house. Wreck both.',
             '',
             'You carry a scoped G36 rifle and a', 'Desert Eagle pistol.', 'Case bombs lie by the start.',
             '',
             'Threats: three militiamen: a sniper', 'on the gallery, a rifleman in the', 'church and one with a silenced SMG.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'sq', 'sq_e', 'house_e', 'sq', 'church_door', 'church', 'gallery'], 'walk')
    ms.human('player', 'south', 0, c.prof(0, 0), 'pl_0', player=True)
    ms.weapon((20, -300), 13, 3)
    c.add('sq', 0, 10, 1, ('patrol', ['sq', 'sq_w', 'sq', 'sq_e']))
    for sp, t, b in (('house_e', 17, ('hold',)), ('gallery2', 4, ('watch',)), ('church', 3, ('hold',)), ('weeds', 35, ('hold',))):
        c.add(sp, 180, t, 1, b)
    r = ms.article('radio', (-40, 210, 34), 10, 90)
    p = ms.article('pc', (270, -175), 4, 180)
    destroy(ms, [r, p], 'Destroy the radio on the gallery and the computer in the east house.')
    finish(ms, c); ms.write()
