from lib import Map, Mission
from kinds import *

def build():
    m = Map('map4', 'MILITARY BASE')
    m.texture(0, 'asphalt.bmp', 'asphalt', (90, 90, 95), (50, 50, 55))
    m.texture(1, 'grass.bmp', 'grass', (100, 120, 60), (60, 75, 35))
    m.texture(2, 'concrete.bmp', 'concrete', (165, 165, 160), (105, 105, 100))
    m.texture(3, 'metal.bmp', 'metal', (110, 120, 100), (60, 68, 55))
    m.texture(4, 'brick.bmp', 'brick', (140, 110, 90), (180, 175, 160))
    m.texture(5, 'sandbag.bmp', 'stone', (180, 165, 120), (120, 105, 70))
    m.texture(6, 'panel.bmp', 'panel', (120, 130, 110), (80, 90, 70))
    m.texture(7, 'crate.bmp', 'crate', (120, 110, 70), (70, 60, 35))
    m.comment('grass round the base, an asphalt apron in the middle')
    m.ground(-360, -360, 360, 360, 1)
    m.box(-200, 0, -260, 240, 1, 200, 0, 'apron')
    m.room(-370, -370, 370, 370, -10, 36, 2, t=12, note='perimeter wall')
    m.box(282, 0, 350, 318, 28, 358, 3, 'the north-east gate (the way out)')
    m.comment('the hangar: a big metal shed with a wide door to the south')
    m.room(-160, 40, 60, 180, 0, 50, 3, doors={'s': [(-50, 70, 40)], 'e': [(140, 14, 24)]}, roof=3, floor=2, note='hangar', floor_top=2)
    m.box(-120, 2, 100, -60, 20, 150, 6, 'truck in the hangar')
    m.box(0, 2, 120, 40, 16, 160, 7, 'crates in the hangar')
    m.comment('barracks: long block of two rooms')
    m.room(-320, -300, -180, -200, 0, 30, 4, doors={'e': [(-250, 14, 24)], 'n': [(-280, 14, 24)]}, roof=2, note='barracks')
    m.wall_z(-296, -204, -250, 0, 30, 4, doors=[(-220, 14, 24)], note='barracks partition')
    m.comment('command building with the communications room')
    m.room(120, -300, 300, -180, 0, 34, 2, doors={'w': [(-240, 14, 24)], 'n': [(250, 14, 24)]}, roof=2, floor=6, note='command building', floor_top=2)
    m.wall_x(124, 296, -240, 2, 32, 2, doors=[(180, 20, 22)], note='command partition')
    m.box(250, 2, -296, 296, 10, -286, 6, 'radio desk')
    m.comment('bunker: low concrete box with a slit, reached by a ramp onto its roof')
    m.room(-320, 150, -230, 250, 0, 24, 2, doors={'e': [(200, 14, 22)]}, roof=2, note='bunker')
    m.ramp(-320, 0, 100, -280, 28, 150, '+z', 2, 1, 'ramp onto the bunker')
    m.comment('watch tower by the gate')
    m.box(250, 0, 240, 256, 34, 246, 3, 'tower leg'); m.box(284, 0, 240, 290, 34, 246, 3, 'tower leg')
    m.box(250, 0, 274, 256, 34, 280, 3, 'tower leg'); m.box(284, 0, 274, 290, 34, 280, 3, 'tower leg')
    m.box(246, 34, 236, 294, 37, 284, 3, 'tower floor')
    m.ramp(200, 0, 244, 246, 37, 276, '+x', 3, 1, 'tower ramp')
    m.comment('sandbag walls and cover on the apron')
    for (x0, z0, x1, z1) in ((-60, -80, 20, -72), (80, -40, 88, 40), (-140, -160, -80, -152), (140, 60, 200, 68), (-230, -60, -222, 20)):
        m.box(x0, 0, z0, x1, 10, z1, 5, 'sandbags')
    m.box(40, 0, -160, 80, 22, -120, 7, 'ammo crates')
    m.box(-40, 0, -220, 0, 14, -200, 7, 'crates')
    m.box(180, 0, -100, 230, 26, -70, 6, 'parked truck')
    sp = dict(start=(-250, -330), b1=(-290, -250), b2=(-220, -250), apron_s=(0, -120), apron_m=(20, 0), apron_w=(-180, -20),
              apron_e=(200, 0), hangar=(-50, 90), hangar_in=(-100, 70), hangar_e=(30, 80), cmd_door=(100, -240), cmd_a=(200, -270),
              cmd_b=(200, -210), cmd_n=(250, -160), bunker=(-270, 200), bunker_top=(-275, 200, 28), tower=(270, 260, 37),
              gate=(300, 330), gate_in=(300, 290), north=(0, 300), west=(-340, 0), east=(340, -100), truck=(205, -120), ne=(150, 240))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=1)
    ms.story('MILITARY BASE EXTERMINATION',
             'A rebel unit has taken over the base. Clear the apron, the command building, the '
             'hangar and the bunker in the north-west. The sandbag walls on the apron give cover.')
    c = Cast(ms)
    ms.patrol('pl', ['start', 'b2', 'apron_s', 'cmd_door', 'cmd_a', 'apron_e', 'hangar', 'hangar_in', 'bunker', 'north', 'gate_in'], 'walk')
    ms.human('player', 'start', 90, c.prof(28, 0), 'pl_0', player=True)
    c.add('apron_m', 0, 35, 1, ('patrol', ['apron_m', 'apron_e']))
    c.add('cmd_b', 270, 3, 1, ('hold',))
    c.add('hangar_in', 0, 2, 1, ('hold',))
    c.add('hangar_e', 90, 35, 1, ('watch',))
    c.add('bunker', 270, 38, 1, ('hold',))
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'de', 'destroy', sky=1)
    ms.story('MILITARY BASE: DESTROY',
             'The rebels run their radio net from the command building in the south-east. Wreck '
             'the two radio sets on the desk in its back room: shoot them. Come in quietly from '
             'the west fence; a spare SMG lies by the building\'s west door.')
    c = Cast(ms)
    ms.patrol('pl', ['west', 'apron_w', 'apron_s', 'cmd_door', 'cmd_b', 'cmd_a'], 'walk')
    ms.human('player', 'west', 90, c.prof(9, 0), 'pl_0', player=True)
    c.add('cmd_b', 90, 12, 1, ('hold',))
    c.add('cmd_a', 0, 35, 1, ('hold',))
    c.add('cmd_n', 0, 11, 1, ('hold',))
    c.add('apron_m', 0, 38, 1, ('patrol', ['apron_m', 'apron_e']))
    ms.weapon((90, -250), 14, 75)
    ms.article('radio1', (260, -291, 10), 9, 0)
    ms.article('radio2', (285, -291, 10), 10, 0)
    destroy(ms, ['radio1', 'radio2'], 'Destroy both radio sets in the command building.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'esc', 'escape', sky=2)
    ms.story('MILITARY BASE: ESCAPE',
             'You were caught and held in the barracks. You got your pistol back, and your guard '
             'left his AKS-74U at your feet: walk over it with the empty hand to take it. Get out '
             'through the north-east gate tonight.')
    c = Cast(ms)
    ms.patrol('pl', ['b2', 'apron_s', 'apron_w', 'hangar', 'hangar_e', 'ne', 'gate_in', 'gate'], 'run')
    ms.human('player', 'b2', 90, c.prof(39, 0), 'pl_0', player=True, one_weapon=True)
    c.add('apron_m', 90, 35, 1, ('hold',))
    c.add('hangar_e', 0, 38, 1, ('watch',))
    c.add('tower', 180, 11, 1, ('watch',))
    c.add('gate_in', 180, 12, 1, ('hold',))
    ms.weapon('b2', 7, 90)
    escape(ms, 'player', 'gate', 'Escape through the north-east gate.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'cap', 'capture', sky=1)
    ms.story('MILITARY BASE: CAPTURE',
             'The codes case lies in the hangar, left alone for the moment. Pick it up with your '
             'free hand and carry it to the bunker roof in the west, where a helicopter waits. '
             'Rebels hold the west of the base.')
    c = Cast(ms)
    ms.patrol('pl', ['east', 'apron_e', 'hangar', 'hangar_in', 'apron_w', 'bunker', 'bunker_top'], 'walk')
    ms.human('player', 'east', 270, c.prof(7, 0), 'pl_0', player=True)
    c.add('west', 0, 35, 1, ('hold',))
    c.add('bunker', 90, 38, 1, ('hold',))
    c.add('b2', 0, 12, 1, ('hold',))
    capture(ms, c, 'player', 'hangar_in', 'bunker_top', 'Carry the case from the hangar to the bunker roof.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'demo', 'demo', pictures=())
    c = Cast(ms)
    ms.note('an assault on the hangar')
    ms.patrol('pl', ['apron_s', 'apron_m', 'hangar'], 'walk')
    ms.human('player', 'start', 90, c.prof(26, 0), 'pl_0', player=True)
    for sp, t in (('b1', 27), ('b2', 28), ('apron_s', 26), ('cmd_door', 39)):
        c.add(sp, 0, t, 0, ('path', [sp, 'apron_s', 'apron_m', 'hangar'], 'walk', 'watch'))
    for sp, t in (('hangar', 2), ('hangar_in', 3), ('hangar_e', 4), ('north', 10), ('ne', 3)):
        c.add(sp, 180, t, 1, ('watch',))
    finish(ms, c); ms.write()
