from lib import Map, Mission
from kinds import *

def build():
    m = Map('map16', 'RELIC')
    m.texture(0, 'grass.bmp', 'grass', (85, 125, 55), (40, 70, 28))
    m.texture(1, 'stone.bmp', 'stone', (175, 165, 130), (105, 98, 75))
    m.texture(2, 'temple.bmp', 'brick', (160, 150, 115), (120, 112, 85))
    m.texture(3, 'moss.bmp', 'rock', (100, 115, 80), (55, 65, 40))
    m.texture(4, 'sand.bmp', 'sand', (190, 175, 135), (140, 125, 90))
    m.texture(5, 'gold.bmp', 'metal', (210, 170, 60), (130, 95, 20))
    m.comment('a jungle clearing walled by cliffs')
    m.ground(-360, -360, 360, 360, 0)
    m.room(-370, -370, 370, 370, -10, 60, 3, t=14, note='cliffs')
    m.comment('the stepped pyramid: three tiers, a ramp up the south face, the altar on top')
    m.box(-120, 0, -20, 120, 20, 220, 2, 'tier 1')
    m.box(-80, 20, 40, 80, 40, 180, 2, 'tier 2')
    m.box(-40, 40, 95, 40, 60, 145, 2, 'tier 3')
    m.ramp(-20, 0, -80, 20, 20, -20, '+z', 1, 1, 'south ramp to tier 1')
    m.ramp(-20, 20, 0, 20, 40, 40, '+z', 1, 1, 'ramp to tier 2, from a landing on tier 1')
    m.ramp(-15, 40, 60, 15, 60, 95, '+z', 1, 1, 'ramp to tier 3, from a landing on tier 2')
    m.box(-10, 60, 115, 10, 68, 125, 5, 'altar')
    m.comment('temple courtyard south of the pyramid: columns, broken walls, a pool')
    for x in (-200, -140, 140, 200):
        for z in (-200, -100):
            m.box(x - 8, 0, z - 8, x + 8, 40, z + 8, 1, 'column')
    m.box(-260, 0, -300, -100, 14, -292, 3, 'broken wall'); m.box(100, 0, -300, 260, 20, -292, 3, 'broken wall')
    m.box(-60, 0, -260, 60, 1, -180, 4, 'sand of the old pool')
    m.box(-60, 0, -264, 60, 6, -260, 1, 'pool rim'); m.box(-60, 0, -180, 60, 6, -176, 1, 'pool rim')
    m.comment('side shrines east and west, with roofs')
    m.room(-320, 0, -220, 120, 0, 30, 2, doors={'e': [(60, 16, 26)]}, roof=1, note='west shrine')
    m.room(220, 0, 320, 120, 0, 30, 2, doors={'w': [(60, 16, 26)]}, roof=1, note='east shrine')
    m.box(-300, 0, 40, -280, 10, 80, 5, 'west shrine idol'); m.box(280, 0, 40, 300, 10, 80, 5, 'east shrine idol')
    m.comment('fallen stones in the jungle')
    for (x0, z0, x1, z1, h) in ((-250, 200, -210, 240, 12), (200, 250, 260, 270, 16), (-150, 300, -100, 320, 10), (150, -40, 190, -10, 14), (-190, -40, -160, 0, 18)):
        m.box(x0, 0, z0, x1, h, z1, 3, 'fallen stone')
    sp = dict(south=(0, -330), pool=(0, -220), court_w=(-170, -150), court_e=(170, -150), foot=(0, -100), t1=(60, -5, 20), t1w=(-100, 100, 20),
              t1e=(100, 100, 20), t2=(-50, 60, 40), t2e=(60, 100, 40), top=(25, 110, 60), altar=(0, 105, 60), shrine_w=(-260, 60), shrine_e=(260, 60),
              door_w=(-200, 60), door_e=(200, 60), nw=(-300, 300), ne=(300, 320), n=(0, 300), w=(-330, -200), e=(330, -200), behind=(0, 250))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'cap', 'capture', sky=1)
    ms.story('RELIC: CAPTURE',
             'Looters have found the relic case and left it in the east shrine while they search '
             'the west shrine and the jungle behind the temple. Take it with your free hand and '
             'set it back on the altar at the top of the pyramid.')
    c = Cast(ms)
    ms.hold_ground = True  # the shrine first, then up the pyramid
    ms.patrol('pl', ['e', 'door_e', (255, 100), (308, 100), (255, 100), 'door_e', 'court_e', 'foot', 't1', 't2', 'top'], 'rush')
    ms.human('player', 'e', 0, c.prof(7, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('shrine_w', 90, 35, ('hold',)), ('nw', 180, 12, ('hold',)), ('n', 180, 37, ('hold',)),
                          ('behind', 0, 38, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    capture(ms, c, 'player', (290, 100), 'altar', 'Carry the relic case to the altar on the pyramid.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'def', 'defend target', sky=1)
    ms.story('RELIC: DEFEND TARGET',
             'A professor in a red blouse is studying the idol in the west shrine. A looter gang '
             'holds the temple and will come for her. Keep her alive: she follows you.')
    c = Cast(ms)
    ms.patrol('pl', ['shrine_w', 'door_w', 'court_w', 'pool', 'court_e', 'door_e', 'shrine_e', 'foot'], 'walk')
    ms.human('player', 'shrine_w', 90, c.prof(27, 0), 'pl_0', player=True)
    p = c.add((-270, 30), 90, 18, 0, ('follow', 'player'), label='professor')
    c.add('e', 270, 12, 1, ('hold',))
    c.add('court_e', 270, 35, 1, ('hold',))
    c.add('nw', 180, 11, 1, ('path', ['nw', 'door_w'], 'walk', 'hold'), delay=40)
    c.add('n', 180, 38, 1, ('path', ['n', 'court_w', 'door_w'], 'walk', 'hold'), delay=60)
    defend(ms, c, p, 'Keep the professor alive.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext', 'extermination', sky=4)
    ms.story('RELIC EXTERMINATION',
             'The relic woke the dead of the temple under a burning sky. Zombies walk the courts '
             'and a looter still holds the top of the pyramid. Clear them all. A shotgun lies by '
             'the start.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'pool', 'court_w', 'door_w', 'shrine_w', 'court_e', 'door_e', 'shrine_e', 'foot', 't1', 't2', 'top'], 'walk')
    ms.human('player', 'south', 0, c.prof(27, 0), 'pl_0', player=True)
    ms.weapon((20, -320), 19, 48)
    for sp, t in (('court_w', 29), ('court_e', 30), ('shrine_w', 31)):
        c.add(sp, 0, t, 1, ('patrol', [sp, 'foot']))
    c.add('top', 180, 35, 1, ('watch',))
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'demo', 'demo', pictures=())
    c = Cast(ms)
    ms.note('soldiers storm the pyramid held by looters')
    ms.patrol('pl', ['pool', 'foot'], 'walk')
    ms.human('player', 'south', 0, c.prof(39, 0), 'pl_0', player=True)
    for sp, t in (('court_w', 39), ('court_e', 40), ('w', 26), ('e', 27)):
        c.add(sp, 0, t, 0, ('path', [sp, 'pool', 'foot'], 'walk', 'watch'))
    for sp, t in (('t1', 35), ('t1w', 35), ('t1e', 37), ('t2', 12), ('top', 10)):
        c.add(sp, 180, t, 1, ('watch',))
    finish(ms, c); ms.write()
