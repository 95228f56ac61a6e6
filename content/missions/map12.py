from lib import Map, Mission
from kinds import *

def build():
    m = Map('map12', 'TUNNEL')
    m.texture(0, 'asphalt.bmp', 'asphalt', (60, 60, 62), (32, 32, 34))
    m.texture(1, 'tiles.bmp', 'tiles', (200, 195, 170), (110, 105, 90))
    m.texture(2, 'concrete.bmp', 'concrete', (130, 130, 128), (75, 75, 72))
    m.texture(3, 'metal.bmp', 'metal', (120, 110, 60), (70, 60, 30))
    m.texture(4, 'car.bmp', 'metal', (70, 110, 70), (35, 60, 35))
    m.texture(5, 'car2.bmp', 'metal', (170, 170, 175), (90, 90, 95))
    m.texture(6, 'rock.bmp', 'rock', (110, 100, 90), (60, 55, 48))
    m.comment('a road tube (x -60..60) and a service tube (x 100..160), 800 long, joined by cross passages')
    m.ground(-200, -420, 200, 480, 0)
    m.box(-200, 50, -420, 200, 60, 420, 2, 'ceiling')
    m.box(-200, 0, -420, -60, 50, 480, {'side': 1, 'top': 2, 'bottom': 2}, 'west rock with tiled face')
    m.box(160, 0, -420, 200, 50, 480, 6, 'east rock')
    m.box(-60, 0, 470, 160, 50, 480, 6, 'rock fall beyond the portal')
    m.wall_z(-400, 400, 80, 0, 50, 1, t=40, doors=[(-250, 20, 26), (0, 20, 26), (250, 20, 26)], note='rock between the tubes')
    m.box(-60, 0, -420, 160, 50, -400, 6, 'south end: collapsed')
    m.wall_x(-60, 160, 410, 0, 50, 6, t=20, doors=[(0, 60, 40)], note='north portal: the way out')
    m.comment('walkways along both walls of the road tube (a step up)')
    m.box(-60, 0, -400, -45, 3, 400, 2, 'west walkway')
    m.box(45, 0, -400, 60, 3, 400, 2, 'east walkway')
    m.comment('wrecked cars and a lorry in the road tube')
    for (x0, z0, x1, z1, t, h) in ((-35, -320, -10, -270, 4, 16), (10, -200, 35, -150, 5, 16), (-30, -80, -5, -30, 5, 16),
                                   (5, 60, 35, 150, 3, 30), (-35, 200, -10, 250, 4, 16), (15, 300, 40, 350, 5, 16)):
        m.box(x0, 0, z0, x1, h, z1, t, 'wreck')
    m.box(-40, 0, 180, 40, 10, 186, 3, 'barrier')
    m.comment('service tube: rooms and pipes')
    m.room(104, -380, 156, -300, 0, 30, 2, doors={'n': [(130, 14, 24)]}, roof=2, note='pump room')
    m.room(104, 300, 156, 380, 0, 30, 2, doors={'s': [(130, 14, 24)]}, roof=2, note='control room')
    m.box(104, 0, -100, 120, 20, 100, 3, 'pipe run')
    m.box(140, 0, -50, 156, 14, -20, 3, 'cable drums')
    sp = dict(south=(0, -380), s1=(0, -230), s2=(-20, -120), mid=(0, 0), n1=(-20, 120), n2=(0, 260), north=(0, 380), out=(0, 405),
              ww_s=(-52, -300, 3), ww_n=(-52, 300, 3), ew_m=(52, -40, 3), x_s=(80, -250), x_m=(80, 0), x_n=(80, 250), sv_s=(130, -250),
              sv_m=(135, 0), sv_n=(130, 250), pump=(130, -350), ctrl=(130, 350), sv_s2=(130, -150), sv_n2=(135, 150))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=0)
    ms.story('TUNNEL EXTERMINATION',
             'A convoy was ambushed inside the road tunnel. The attackers are still in there, in '
             'both tubes. Clear the road tube and the service tube; cross passages join them. The '
             'wrecks are too low to hide behind.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 's1', 'x_s', 'sv_s', 'sv_s2', 'x_m', 'mid', 'n1', 'x_n', 'sv_n', 'ctrl', 'n2', 'north'], 'walk')
    ms.human('player', 'south', 0, c.prof(26, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('mid', 0, 11, ('hold',)), ('n1', 0, 38, ('patrol', ['n1', 'n2'])), ('n2', 0, 35, ('hold',)),
                          ('sv_m', 0, 12, ('hold',)), ('ctrl', 0, 37, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext2', 'extermination', sky=0)
    ms.story('TUNNEL EXTERMINATION 2',
             'Same tunnel, a week later: the smugglers came back. Clear them out, starting from '
             'the pump room at the south end of the service tube, where a second machine gun '
             'waits.')
    c = Cast(ms)
    ms.patrol('pl', ['pump', 'sv_s', 'x_s', 's1', 'sv_m', 'x_m', 'mid', 'n1', 'n2', 'north'], 'walk')
    ms.human('player', 'pump', 0, c.prof(27, 0), 'pl_0', player=True)
    ms.weapon((120, -360), 12, 200)
    for sp, yaw, t, b in (('n1', 0, 38, ('patrol', ['n1', 'mid', 'n1', 'n2'])), ('n2', 0, 12, ('hold',)), ('sv_n', 0, 35, ('watch',)),
                          ('x_n', 0, 38, ('hold',)), ('ctrl', 0, 11, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'esc', 'escape (dark)', sky=0)
    ms.story('TUNNEL ESCAPE',
             'The lights are out and the south end has collapsed behind you. Get to the north '
             'portal. They know you are in here: use the service tube to get past them.')
    c = Cast(ms)
    ms.patrol('pl', ['sv_s', 'sv_s2', 'sv_m', 'sv_n2', 'sv_n', 'x_n', 'n2', 'north', 'out'], 'run')
    ms.human('player', 'sv_s', 0, c.prof(5, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('s1', 0, 35, ('patrol', ['s1', 's2'])), ('mid', 180, 11, ('hold',)), ('sv_n2', 180, 38, ('watch',)),
                          ('n2', 180, 12, ('watch',)), ('north', 180, 37, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    escape(ms, 'player', 'out', 'Reach the north portal.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'kt', 'kill the target', sky=0)
    ms.story('TUNNEL: KILL THE TARGET',
             'The ambush leader, white-haired in a red jacket, has set up in the control room at '
             'the north end of the service tube. Get to him from the south cross passage. He is a '
             'crack shot with a silenced SMG.')
    c = Cast(ms)
    ms.patrol('pl', ['x_s', 'sv_s', 'sv_s2', 'sv_m', 'sv_n', 'ctrl'], 'walk')
    ms.human('player', 'x_s', 90, c.prof(28, 0), 'pl_0', player=True)
    t = c.add('ctrl', 180, 42, 1, ('hold',), label='leader')
    for sp, yaw, t2, b in (('sv_n', 180, 40, ('follow', 'leader')), ('n1', 0, 35, ('hold',)), ('mid', 0, 11, ('watch',)), ('sv_n2', 180, 12, ('hold',))):
        c.add(sp, yaw, t2, 1, b)
    kill_target(ms, c, t, 'Kill the ambush leader in the control room.')
    finish(ms, c); ms.write()
