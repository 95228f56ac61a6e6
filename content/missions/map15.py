from lib import Map, Mission
from kinds import *

def build():
    m = Map('map15', 'OFFICE')
    m.texture(0, 'carpet.bmp', 'concrete', (90, 95, 120), (55, 58, 80))
    m.texture(1, 'plaster.bmp', 'plaster', (220, 220, 210), (160, 160, 150))
    m.texture(2, 'ceiling.bmp', 'panel', (200, 200, 195), (150, 150, 145))
    m.texture(3, 'wood.bmp', 'wood', (160, 115, 70), (95, 65, 35))
    m.texture(4, 'glass.bmp', 'panel', (120, 160, 180), (70, 95, 110))
    m.texture(5, 'metal.bmp', 'metal', (140, 140, 145), (80, 80, 85))
    m.texture(6, 'tiles.bmp', 'tiles', (210, 205, 195), (130, 125, 115))
    m.texture(7, 'partition.bmp', 'tiles', (160, 150, 130), (110, 100, 85))
    m.comment('one office floor high in a tower: carpet, ceiling, outer walls')
    m.ground(-300, -240, 300, 240, 0)
    m.box(-300, 36, -240, 300, 44, 240, 2, 'ceiling')
    m.room(-310, -250, 310, 250, -10, 60, 4, t=10, note='outer glass wall')
    m.comment('lift lobby and core in the middle')
    m.box(-40, 0, -30, 40, 36, 30, 5, 'lift shaft core')
    m.box(-80, 0, -100, 80, 1, -40, 6, 'lobby tiles')
    m.comment('open-plan desks west: cubicle partitions at chest height')
    for x in (-240, -170):
        for z in (-160, -80, 0, 80):
            m.box(x - 25, 0, z - 2, x + 25, 14, z + 2, 7, 'partition')
            m.box(x - 20, 0, z + 4, x + 20, 8, z + 16, 3, 'desk')
    m.comment('meeting room and the director\'s office north-east')
    m.room(60, 100, 300, 240, 0, 36, 4, doors={'s': [(120, 16, 26)]}, t=4, note='meeting room glass')
    m.wall_z(104, 236, 200, 0, 36, 1, doors=[(130, 14, 26)], note='director office wall')
    m.box(90, 0, 150, 170, 8, 190, 3, 'meeting table')
    m.box(230, 0, 200, 280, 8, 220, 3, 'director desk')
    m.comment('server room south-east')
    m.room(100, -240, 300, -100, 0, 36, 1, doors={'w': [(-170, 14, 26)], 'n': [(250, 14, 26)]}, t=4, note='server room')
    for x in (150, 200, 250):
        m.box(x - 10, 0, -220, x + 10, 26, -150, 5, 'server rack')
    m.comment('kitchen and the stair core west of the lobby')
    m.room(-120, 100, 20, 240, 0, 36, 1, doors={'s': [(-50, 16, 26)]}, t=4, note='kitchen')
    m.box(-116, 0, 200, 16, 10, 236, 3, 'kitchen counter')
    m.box(-300, 0, 180, -260, 36, 240, 5, 'stair core')
    m.box(84, 0, -60, 104, 12, 40, 3, 'reception counter')
    sp = dict(lift=(0, -60), lobby_w=(-70, -70), lobby_e=(70, -70), ow1=(-205, -120), ow2=(-205, -40), ow3=(-205, 40), ow4=(-205, 120), ow_w=(-280, 0),
              meet=(120, 130), meet2=(130, 210), dir=(250, 150), dir2=(270, 180), srv=(200, -120), srv2=(130, -200), kitchen=(-50, 150), kitchen2=(-90, 180),
              stair=(-270, 150), corridor_e=(120, 0), corridor_n=(0, 70), corridor_s=(0, -200), se=(280, -60), ne=(280, 60))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'def', 'defend target', sky=0)
    ms.story('OFFICE: DEFEND TARGET',
             'A company director in a white shirt is in his office when armed men come up the '
             'stairs and hold the floor; more are on the way up the lifts. He follows you: keep '
             'him alive until they are all down.')
    c = Cast(ms)
    ms.patrol('pl', ['dir2', 'dir', 'meet', 'corridor_e', 'lobby_e', 'lift', 'lobby_w', 'ow2'], 'walk')
    ms.human('player', 'dir2', 180, c.prof(8, 0), 'pl_0', player=True)
    # Beside the player, out of the first picture.
    d = c.add((245, 180), 180, 22, 0, ('follow', 'player'), label='director')
    for sp, yaw, t, b in (('srv', 180, 37, ('watch',)), ('kitchen', 180, 11, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    c.add('lift', 0, 35, 1, ('path', ['lift', 'corridor_e', 'meet'], 'walk', 'hold'), delay=40)
    c.add('lobby_w', 0, 38, 1, ('path', ['lobby_w', 'corridor_n', 'meet'], 'walk', 'hold'), delay=70)
    defend(ms, c, d, 'Keep the director alive.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'kt', 'kill the target', sky=0)
    ms.story('OFFICE: KILL THE TARGET',
             'A crooked banker in an orange striped shirt works late in the meeting room. He is '
             'unarmed; his private guards hold the floor. Come in from the stair core and kill '
             'the banker.')
    c = Cast(ms)
    ms.patrol('pl', ['stair', 'ow4', 'ow3', 'corridor_n', 'meet', 'meet2'], 'walk')
    ms.human('player', 'stair', 90, c.prof(28, 0), 'pl_0', player=True)
    t = c.add('meet2', 180, 25, 1, ('patrol', ['meet2', 'meet']), label='banker')
    for sp, yaw, t2, b in (('meet', 0, 34, ('follow', 'banker')), ('srv', 180, 37, ('hold',)), ('dir', 90, 38, ('hold',)),
                           ('se', 0, 35, ('hold',))):
        c.add(sp, yaw, t2, 1, b)
    kill_target(ms, c, t, 'Kill the banker in the meeting room.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'kt2', 'kill the target', sky=0)
    ms.story('OFFICE: KILL THE TARGET 2',
             'A hacker in a brown suit is copying the company files in the server room. Stop him '
             'for good. He has a pistol, and his crew holds the floor.')
    c = Cast(ms)
    ms.patrol('pl', ['ow_w', 'ow1', 'lobby_w', 'lift', 'corridor_s', 'srv2', 'srv'], 'walk')
    ms.human('player', 'ow_w', 90, c.prof(0, 0), 'pl_0', player=True)
    t = c.add('srv2', 90, 37, 1, ('hold',), label='hacker')
    for sp, yaw, t2, b in (('srv', 180, 38, ('watch',)), ('kitchen', 0, 12, ('hold',)), ('meet', 0, 11, ('hold',)), ('se', 0, 35, ('hold',))):
        c.add(sp, yaw, t2, 1, b)
    kill_target(ms, c, t, 'Kill the hacker in the server room.')
    finish(ms, c); ms.write()

    ms = Mission(m, 're', 'release', sky=0)
    ms.story('OFFICE: RELEASE',
             'Robbers locked two office workers in the kitchen and in the server room and hold the '
             'floor. Reach the workers: they walk out to the lift lobby on their own. Both must '
             'get there alive.')
    c = Cast(ms)
    ms.patrol('pl', ['ow4', 'corridor_n', 'kitchen', 'kitchen2', 'corridor_e', 'lobby_e', 'srv', 'srv2', 'lift'], 'walk')
    ms.human('player', 'ow4', 90, c.prof(9, 0), 'pl_0', player=True)
    h1 = hostage(c, 'kitchen2', 'lobby_w', 24, 0)
    h2 = hostage(c, 'srv2', 'lobby_w', 36, 90)
    for sp, yaw, t, b in (('meet', 0, 38, ('hold',)), ('dir', 0, 35, ('hold',)), ('ne', 0, 12, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    release(ms, c, [(h1, 'kitchen2'), (h2, 'srv2')], 'player', 'lobby_w', 'Free the two workers and send them to the lobby.')
    finish(ms, c); ms.write()
