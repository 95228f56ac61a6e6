from lib import Map, Mission
from kinds import *

def build():
    m = Map('map6', 'SUBWAY STATION')
    m.texture(0, 'tiles.bmp', 'tiles', (220, 215, 200), (120, 115, 100))
    m.texture(1, 'concrete.bmp', 'concrete', (140, 140, 138), (90, 90, 88))
    m.texture(2, 'metal.bmp', 'metal', (150, 150, 160), (80, 80, 95))
    m.texture(3, 'gravel.bmp', 'rock', (110, 100, 90), (60, 55, 50))
    m.texture(4, 'panel.bmp', 'panel', (60, 120, 170), (30, 70, 110))
    m.texture(5, 'stone.bmp', 'stone', (170, 165, 150), (100, 95, 85))
    m.texture(6, 'wood.bmp', 'wood', (140, 100, 60), (80, 55, 30))
    m.comment('the station box: track bed, ceiling, walls')
    m.ground(-320, -180, 320, 180, 3)
    m.box(-320, 50, -180, 320, 60, 180, 1, 'ceiling')
    m.room(-330, -190, 330, 190, -10, 70, 0, t=10, note='station walls')
    m.comment('platforms, 10 high, with ramps down to the track bed at both ends')
    m.box(-250, 0, 40, 250, 10, 175, 5, 'north platform')
    m.box(-250, 0, -175, 250, 10, -40, 5, 'south platform')
    m.ramp(-320, 0, 60, -250, 10, 175, '+x', 5, 1, 'north-west ramp')
    m.ramp(250, 0, 60, 320, 10, 175, '-x', 5, 1, 'north-east ramp')
    m.ramp(-320, 0, -175, -250, 10, -60, '+x', 5, 1, 'south-west ramp')
    m.ramp(250, 0, -175, 320, 10, -60, '-x', 5, 1, 'south-east ramp')
    m.comment('yellow edge strips')
    m.box(-250, 10, 40, 250, 11, 46, 4, 'north edge strip')
    m.box(-250, 10, -46, 250, 11, -40, 4, 'south edge strip')
    m.comment('pillars on both platforms')
    for x in (-200, -100, 0, 100, 200):
        m.box(x - 6, 10, 100, x + 6, 50, 112, 0, 'pillar')
        m.box(x - 6, 10, -112, x + 6, 50, -100, 0, 'pillar')
    m.comment('a train standing on the track, doors shut')
    m.box(-180, 0, -28, 60, 34, 28, 2, 'train car')
    m.box(70, 0, -28, 150, 34, 28, 2, 'train car 2')
    m.comment('benches, ticket machines, a kiosk')
    for x in (-150, -50, 50, 150):
        m.box(x - 15, 10, 150, x + 15, 15, 158, 6, 'bench')
    m.box(-60, 10, -170, -30, 30, -160, 4, 'ticket machines')
    m.room(180, -170, 240, -120, 10, 28, 4, doors={'n': [(210, 14, 24)]}, roof=4, note='kiosk')
    m.comment('stair block up to the street (closed) at the north wall')
    m.box(-40, 10, 160, 40, 50, 175, 1, 'closed stair well')
    sp = dict(nw=(-230, 140, 10), ne=(230, 140, 10), sw=(-230, -140, 10), se=(230, -80, 10), n1=(-150, 80, 10), n2=(-50, 80, 10), n3=(50, 80, 10),
              n4=(150, 80, 10), s1=(-150, -80, 10), s2=(-50, -80, 10), s3=(50, -80, 10), s4=(150, -80, 10), kiosk=(210, -150, 10),
              track_w=(-260, 0), track_e=(260, 0), track_m=(165, 0), nw_ramp=(-300, 100), se_ramp=(300, -100), n5=(-100, 130, 10), s5=(100, -140, 10))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=0)
    ms.story('SUBWAY STATION EXTERMINATION',
             'Armed robbers stopped the last train and hold the station. Clear both platforms and '
             'the track. The trains block the view across; ramps at both ends lead down to the '
             'track bed. A shotgun lies on the north platform.')
    c = Cast(ms)
    ms.patrol('pl', ['nw', 'n1', 'n2', 'n3', 'n4', 'ne', 'track_e', 'se', 's4', 's3', 's2', 's1', 'sw', 'track_w'], 'walk')
    ms.human('player', 'nw', 90, c.prof(9, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('n3', 90, 38, ('hold',)), ('s2', 270, 38, ('patrol', ['s2', 's3'])),
                          ('s4', 90, 11, ('hold',)), ('track_m', 90, 12, ('patrol', ['track_m', 'track_e']))):
        c.add(sp, yaw, t, 1, b)
    ms.weapon('n1', 19, 32)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'kt', 'kill the target', sky=0)
    ms.story('SUBWAY STATION: KILL THE TARGET',
             'An assassin in olive camouflage and a scarf will step off the train on the south '
             'platform and walk to the kiosk with a minder. Stop him before he reaches the '
             'street. He carries a silenced SMG.')
    c = Cast(ms)
    ms.patrol('pl', ['ne', 'n4', 'track_e', 'se', 's4', 's3', 's2', 's1', 'sw'], 'walk')
    ms.human('player', 'ne', 270, c.prof(39, 0), 'pl_0', player=True)
    tgt = c.add('s1', 90, 35, 1, ('path', ['s1', 's2', 's3', 's4', 'kiosk'], 'walk', 'watch'), label='assassin', delay=15)
    c.add((-170, -80, 10), 90, 37, 1, ('follow', 'assassin'))
    c.add('n1', 270, 38, 1, ('hold',))
    kill_target(ms, c, tgt, 'Kill the assassin before he gets to the kiosk.')
    finish(ms, c); ms.write()
