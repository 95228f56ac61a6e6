from lib import Map, Mission
from kinds import *

def build():
    m = Map('map2', 'SNOW BASE')
    m.texture(0, 'snow.bmp', 'snow', (240, 245, 250), (170, 180, 195))
    m.texture(1, 'metal.bmp', 'metal', (120, 130, 120), (70, 78, 70))
    m.texture(2, 'concrete.bmp', 'concrete', (180, 180, 185), (120, 120, 128))
    m.texture(3, 'wood.bmp', 'wood', (130, 95, 60), (80, 55, 30))
    m.texture(4, 'panel.bmp', 'panel', (200, 200, 190), (150, 150, 140))
    m.texture(5, 'rock.bmp', 'rock', (120, 120, 125), (70, 70, 78))
    m.comment('snow field and the rock wall around it')
    m.ground(-320, -320, 320, 320, 0)
    m.room(-330, -330, 330, 330, -10, 50, 5, t=14, note='rock wall')
    m.comment('snow drifts: pairs of gentle ramps')
    for (x, z) in ((-200, 180), (150, -220), (220, 120)):
        m.ramp(x - 40, 0, z - 20, x, 8, z + 20, '+x', 0, 1, 'drift')
        m.ramp(x, 0, z - 20, x + 40, 8, z + 20, '-x', 0, 1, 'drift')
    m.comment('barracks huts: rooms with roofs')
    m.room(-240, -240, -140, -160, 0, 30, 4, doors={'n': [(-190, 14, 24)]}, roof=1, floor=3, note='hut A')
    m.room(-100, -240, 0, -160, 0, 30, 4, doors={'n': [(-50, 14, 24)]}, roof=1, floor=3, note='hut B')
    m.room(140, 20, 260, 80, 0, 30, 4, doors={'w': [(50, 14, 24)], 's': [(200, 14, 24)]}, roof=1, floor=3, note='radio hut')
    m.comment('command block: concrete, two rooms')
    m.room(-60, 120, 100, 240, 0, 36, 2, doors={'s': [(-20, 16, 26), (60, 16, 26)], 'e': [(200, 20, 26)]}, roof=2, floor=2, note='command')
    m.wall_z(124, 236, 20, 1, 35, 2, doors=[(180, 14, 23)], note='command inner wall')
    m.comment('watch tower: platform on four legs, a ramp up from the south')
    for (x, z) in ((-260, 20), (-220, 20), (-260, 60), (-220, 60)):
        m.box(x - 3, 0, z - 3, x + 3, 30, z + 3, 3, 'tower leg')
    m.box(-266, 30, 14, -214, 33, 66, 3, 'tower platform')
    m.ramp(-250, 0, -70, -230, 33, 14, '+z', 3, 1, 'tower ramp')
    m.box(-266, 33, 62, -214, 40, 66, 3, 'tower rail')
    m.comment('fuel tanks, crates and a snow-cat')
    m.box(60, 0, -120, 100, 24, -60, 1, 'fuel tank')
    m.box(110, 0, -120, 150, 24, -60, 1, 'fuel tank')
    m.box(-20, 0, -60, 4, 14, -40, 3, 'crate')
    m.box(-60, 0, 20, -36, 14, 40, 3, 'crate')
    m.box(40, 0, 30, 90, 18, 56, 1, 'snow-cat')
    m.box(-150, 0, 60, -130, 12, 120, 2, 'sandbag wall')
    m.box(180, 0, 200, 280, 10, 210, 2, 'low wall')
    sp = dict(gate=(0, -290), yard=(0, -100), hutA=(-190, -200), hutB=(-50, -200), radio=(200, 50), cmd_w=(-20, 180),
              cmd_e=(60, 180), cmd_door=(20, 100), tower=(-240, 40, 33), tower_foot=(-240, -90), tanks=(100, -140),
              drift_w=(-200, 230), field_e=(260, -40), field_w=(-280, -60), field_n=(180, 270), field_nw=(-120, 280),
              cat=(65, 80), sandbag=(-170, 90), camp_e=(280, 250), mid=(0, 0), south_e=(250, -280))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=1)
    ms.story('SNOW BASE EXTERMINATION',
             'Mercenaries in snow camouflage hold the polar radio station. Clear the whole base: '
             'the huts, the radio hut, the command block and the watch tower, where a lookout stands. '
             'Use the fuel tanks and the drifts for cover.')
    c = Cast(ms)
    ms.patrol('pl', [(25, -290), 'yard', 'tanks', 'radio', 'cmd_door', 'cmd_w', 'sandbag', 'tower_foot', 'hutA'], 'walk')
    ms.human('player', (25, -290), 0, c.prof(5, 0), 'pl_0', player=True)
    c.add('tower', 270, 35, 1, ('watch',))
    c.add('radio', 90, 35, 1, ('hold',))
    c.add('cmd_w', 0, 35, 1, ('watch',))
    c.add('hutA', 0, 5, 1, ('hold',))
    c.add('field_n', 200, 35, 1, ('patrol', ['field_n', 'camp_e']))
    extermination(ms, c, 'A lookout watches from the tower.')
    finish(ms, c); ms.write()

    ms = Mission(m, 're', 'release', sky=1)
    ms.story('SNOW BASE: RELEASE',
             'Two scientists are locked in hut B and in the east room of the command block. Reach '
             'each of them; they then walk to the south gate on their own. Both must get out: '
             'clear their way.')
    c = Cast(ms)
    ms.patrol('pl', ['field_e', 'tanks', 'yard', 'hutB', 'cmd_door', 'cmd_e', 'cmd_door', 'gate'], 'walk')
    ms.human('player', 'field_e', 270, c.prof(28, 0), 'pl_0', player=True)
    h1 = hostage(c, (-80, -225), 'gate', 20, 0)
    h2 = hostage(c, (85, 225), 'gate', 18, 180)
    c.add('hutA', 180, 35, 1, ('hold',))
    c.add('cmd_w', 0, 5, 1, ('hold',))
    c.add('tower', 270, 6, 1, ('watch',))
    c.add('radio', 90, 35, 1, ('hold',))
    release(ms, c, [(h1, (-80, -225)), (h2, (85, 225))], 'player', 'gate',
            'Free the two scientists and bring them to the south gate.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'def', 'defend target', sky=5)
    ms.story('SNOW BASE: DEFEND TARGET',
             'Our radio operator must finish his call from the radio hut before dark. Raiders are '
             'coming over the snow from the north and the west. He follows you: keep him alive.')
    c = Cast(ms)
    ms.patrol('pl', ['radio', 'field_e', 'cat', 'cmd_door', 'yard'], 'walk')
    ms.human('player', 'radio', 270, c.prof(39, 0), 'pl_0', player=True)
    op = c.add((215, 40), 0, 33, 0, ('follow', 'player'), label='operator')
    c.add('field_n', 180, 35, 1, ('path', ['field_n', 'cat', 'radio'], 'run', 'hold'), delay=25)
    c.add('field_nw', 180, 3, 1, ('path', ['field_nw', 'cmd_w', 'cmd_door'], 'walk', 'hold'), delay=15)
    c.add('drift_w', 90, 28, 1, ('path', ['drift_w', 'sandbag', 'mid', 'radio'], 'walk', 'hold'), delay=35)
    c.add('hutA', 0, 38, 1, ('hold',))
    defend(ms, c, op, 'Keep the radio operator alive. He follows you.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'demo', 'demo', pictures=())
    c = Cast(ms)
    ms.note('two patrols meet in the middle of the base')
    ms.patrol('pl', ['yard', 'mid', 'cat', 'cmd_door'], 'walk')
    ms.human('player', 'gate', 0, c.prof(0, 0), 'pl_0', player=True)
    for sp, t in (('hutA', 1), ('hutB', 9), ('tanks', 0), ('south_e', 26)):
        c.add(sp, 0, t, 0, ('path', [sp, 'yard', 'mid'], 'walk', 'watch'))
    for sp, t in (('cmd_w', 5), ('cmd_e', 6), ('radio', 5), ('field_n', 10), ('sandbag', 5)):
        c.add(sp, 180, t, 1, ('path', [sp, 'cat', 'mid'], 'walk', 'watch'))
    finish(ms, c); ms.write()
