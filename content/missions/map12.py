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
    ms.brief('TUNNEL EXTERMINATION', '',
             'A convoy was ambushed inside the', 'road tunnel. The attackers are still', 'in there, in both tubes.',
             '',
             'Clear the road tube and the service', 'tube; cross passages join them.', '',
             'You carry a scoped G36 rifle and a', 'Desert Eagle pistol.', '',
             'Threats: three: two with silenced', 'SMGs and a sniper with an SV-98.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 's1', 'x_s', 'sv_s', 'sv_s2', 'x_m', 'mid', 'n1', 'x_n', 'sv_n', 'ctrl', 'n2', 'north'], 'walk')
    ms.human('player', 'south', 0, c.prof(26, 0), 'pl_0', player=True)
    for sp, t, b in (('s2', 3, ('hold',)), ('mid', 2, ('patrol', ['mid', 'n1'])), ('n2', 4, ('watch',)), ('sv_s', 5, ('hold',)), ('sv_n2', 6, ('patrol', ['sv_n2', 'sv_n'])),
                     ('ctrl', 2, ('hold',)), ('ww_n', 17, ('throw', 'n1', ['ww_n'])), ('north', 3, ('watch',))):
        c.add(sp, 180, t, 1, b)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext2', 'extermination', sky=0)
    ms.brief('TUNNEL EXTERMINATION 2', '',
             'Same tunnel, a week later. The', 'smugglers came back. Clear them out.', '',
             'You carry a scoped G36 rifle and a', 'Desert Eagle pistol.', 'A machine gun waits in the pump',
             'room at the south end.', '',
             'Threats: three smugglers: two with', 'SMGs and one with a Desert Eagle.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'x_s', 'pump', 'sv_s', 'sv_m', 'x_m', 'mid', 'n1', 'n2', 'north'], 'walk')
    ms.human('player', 'south', 0, c.prof(27, 0), 'pl_0', player=True)
    ms.weapon((120, -360), 12, 200)
    c.add('n1', 180, 10, 1, ('patrol', ['n1', 'mid', 's2', 'mid']))
    for sp, t, b in (('n2', 7, ('hold',)), ('sv_n', 35, ('watch',)), ('x_n', 38, ('hold',)), ('ctrl', 11, ('hold',)), ('ew_m', 12, ('watch',))):
        c.add(sp, 180, t, 1, b)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'esc', 'escape (dark)', sky=0)
    ms.brief('TUNNEL ESCAPE', '',
             'The lights are out and the south', 'end has collapsed behind you. Get', 'to the north portal.',
             '',
             'They know you are in here. Use the', 'service tube to get past them.', '',
             'You carry a scoped G36 rifle and a', 'Desert Eagle pistol.', '',
             'Threats: three hunters: a silenced', 'SMG in the service tube, a sniper',
             'in the north cross passage and a', 'rifleman armed like you at the', 'north portal.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'x_s', 'sv_s', 'sv_m', 'sv_n', 'x_n', 'n2', 'north', 'out'], 'run')
    ms.human('player', 'south', 0, c.prof(5, 0), 'pl_0', player=True)
    for sp, t, b in (('s1', 3, ('patrol', ['s1', 's2'])), ('mid', 4, ('hold',)), ('sv_m', 2, ('watch',)), ('sv_n2', 5, ('hold',)), ('n2', 3, ('watch',)),
                     ('x_n', 6, ('rush', ['x_n', 'x_m', 'x_s'])), ('north', 39, ('hold',))):
        c.add(sp, 180, t, 1, b)
    escape(ms, 'player', 'out', 'Reach the north portal.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'kt', 'kill the target', sky=0)
    ms.brief('TUNNEL: KILL THE TARGET', '',
             'The ambush leader has set up in the', 'control room at the north end of', 'the service tube. Get to him. He is',
             'a crack shot with a silenced SMG.', '',
             'You carry a scoped G36 rifle and a', 'Desert Eagle pistol.', '',
             'Threats: his crew of three: a guard', 'with a pistol at his side, a sniper', 'in the road tube and a case bomber',
             'in the service tube.')
    c = Cast(ms)
    ms.patrol('pl', ['south', 'x_s', 'sv_s', 'sv_m', 'sv_n', 'ctrl'], 'walk')
    ms.human('player', 'south', 0, c.prof(28, 0), 'pl_0', player=True)
    t = c.add('ctrl', 180, 42, 1, ('hold',), label='leader')
    for sp, t2, b in (('sv_n', 40, ('follow', 'leader')), ('s2', 2, ('hold',)), ('mid', 3, ('watch',)), ('n1', 4, ('hold',)), ('sv_m', 17, ('throw', 'sv_s2', ['sv_m']))):
        c.add(sp, 180, t2, 1, b)
    kill_target(ms, c, t, 'Kill the ambush leader in the control room.')
    finish(ms, c); ms.write()
