from lib import Map, Mission
from kinds import *

def build():
    m = Map('map10', 'ALLEY')
    m.texture(0, 'asphalt.bmp', 'asphalt', (70, 70, 72), (38, 38, 40))
    m.texture(1, 'brick.bmp', 'brick', (120, 60, 45), (150, 145, 135))
    m.texture(2, 'brick2.bmp', 'brick', (90, 80, 75), (130, 125, 120))
    m.texture(3, 'plaster.bmp', 'plaster', (170, 160, 140), (110, 100, 85))
    m.texture(4, 'metal.bmp', 'metal', (80, 95, 80), (40, 50, 40))
    m.texture(5, 'concrete.bmp', 'concrete', (140, 140, 140), (85, 85, 85))
    m.texture(6, 'wood.bmp', 'wood', (120, 85, 50), (70, 50, 28))
    m.comment('the alleys: one running north-south (x -50..50) and one east-west (z -40..40)')
    m.ground(-320, -320, 320, 320, 0)
    m.room(-330, -330, 330, 330, -10, 110, 2, t=10, note='far buildings closing the alleys')
    m.comment('north-west block: a tall front and a lower back with a fire escape')
    m.box(-310, 0, 40, -50, 95, 140, {'side': 1, 'top': 5, 'bottom': 5}, 'tall block')
    m.box(-310, 0, 140, -50, 70, 310, {'side': 2, 'top': 5, 'bottom': 5}, 'back block')
    m.comment('north-east block')
    m.box(50, 0, 40, 310, 85, 200, {'side': 2, 'top': 5, 'bottom': 5}, 'block')
    m.box(50, 0, 200, 310, 100, 310, {'side': 1, 'top': 5, 'bottom': 5}, 'tower')
    m.comment('south-west block with a recessed yard')
    m.box(-310, 0, -310, -50, 80, -150, {'side': 3, 'top': 5, 'bottom': 5}, 'block')
    m.box(-310, 0, -150, -160, 90, -40, {'side': 1, 'top': 5, 'bottom': 5}, 'corner block')
    m.room(-160, -150, -50, -40, 0, 30, 3, doors={'e': [(-110, 16, 26)], 'n': [(-90, 14, 24)]}, roof=5, note='back room of the bar')
    m.comment('south-east block around a courtyard open to the alley')
    m.box(50, 0, -310, 310, 90, -180, {'side': 2, 'top': 5, 'bottom': 5}, 'block')
    m.box(170, 0, -180, 310, 75, -40, {'side': 1, 'top': 5, 'bottom': 5}, 'block')
    m.room(60, -175, 130, -120, 0, 26, 6, doors={'n': [(95, 14, 24)]}, roof=4, note='shed in the courtyard')
    m.comment('fire escape on the east block: a ramp up the wall to a landing')
    m.ramp(140, 0, -110, 168, 28, -44, '-z', 4, 1, 'fire escape ramp')
    m.box(140, 25, -150, 168, 28, -110, 4, 'fire escape landing, flush with the ramp top')
    m.comment('clutter in the alleys')
    for (x0, z0, x1, z1, t, h, note) in ((-45, -200, -25, -170, 4, 14, 'dumpster'), (25, -260, 45, -230, 4, 14, 'dumpster'),
                                         (-45, 150, -25, 180, 4, 14, 'dumpster'), (-200, -38, -180, -20, 6, 12, 'crates'),
                                         (200, 20, 230, 38, 6, 12, 'crates'), (-40, -90, -20, -70, 6, 16, 'crate stack'),
                                         (20, 240, 44, 290, 5, 18, 'parked van'), (-300, 20, -260, 38, 4, 14, 'dumpster')):
        m.box(x0, 0, z0, x1, h, z1, t, note)
    m.box(-50, 0, -282, 20, 24, -278, 6, 'board fence across the south alley')
    sp = dict(x=(0, 0), s1=(0, -60), s2=(10, -130), s3=(0, -220), s4=(-20, -300), yard=(110, -80), yard2=(90, -100), shed=(95, -150),
              esc_top=(154, -130, 28), bar=(-100, -100), bar2=(-130, -70), bar_door=(-35, -110), w1=(-120, 0), w2=(-240, 0), w3=(-300, -5),
              e1=(120, 0), e2=(240, 0), e3=(300, 0), n1=(0, 90), n2=(-10, 200), n3=(0, 300), ne=(45, 120))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'kt', 'kill the target', sky=2)
    ms.story('ALLEY: KILL THE TARGET',
             'A loan shark in a black suit runs his business from the back room of the bar in the '
             'south-west block. Come down the north alley tonight, walk in and kill him. His '
             'enforcer keeps the bar door.')
    c = Cast(ms)
    ms.patrol('pl', ['n2', 'n1', 'x', 's1', 'bar_door', 'bar', 'bar2'], 'walk')
    ms.human('player', 'n2', 180, c.prof(5, 0), 'pl_0', player=True)
    t = c.add('bar', 90, 34, 1, ('patrol', ['bar', 'bar2']), label='shark')
    for sp, yaw, ty, b in (('bar_door', 180, 11, ('watch',)), ('esc_top', 0, 37, ('watch',)),
                           ('shed', 180, 35, ('hold',))):
        c.add(sp, yaw, ty, 1, b)
    kill_target(ms, c, t, 'Kill the loan shark in the back room of the bar.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext', 'extermination (dark)', sky=3)
    ms.story('ALLEY EXTERMINATION',
             'Night, no street lights, a moonless sky. A gang waits in the alleys for a rival crew '
             'and you are walking in first, from the east end. Watch the corners and the fire '
             'escape in the east courtyard. A shotgun lies at the north end, a spare SMG at the '
             'crossing.')
    c = Cast(ms)
    ms.patrol('pl', ['e3', 'e2', 'e1', 'x', 'n1', 'n2', 'x', 'w1', 'w2', 'x', 'yard', 's1', 's2', 's3'], 'walk')
    ms.human('player', 'e3', 270, c.prof(0, 0), 'pl_0', player=True)
    ms.weapon('x', 8, 60)
    for sp, yaw, ty, b in (('w1', 270, 38, ('hold',)), ('n2', 0, 37, ('patrol', ['n2', 'n3'])), ('yard', 180, 35, ('watch',)),
                           ('s3', 180, 12, ('hold',)), ('bar2', 180, 11, ('hold',))):
        c.add(sp, yaw, ty, 1, b)
    ms.weapon('n2', 19, 40)
    extermination(ms, c, 'It is dark: they see you no better than you see them.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext2', 'extermination (zombies)', sky=5)
    ms.story('ALLEY EXTERMINATION 2',
             'At dusk the dead are walking in the alleys behind the market. Put them all down '
             'before they reach the main street. They are slow but hard to stop, and they find '
             'whoever stands still. A shotgun lies by the van at the north end.')
    c = Cast(ms)
    ms.patrol('pl', ['n3', 'n1', 'x', 's1', 's2', 'yard', 'x', 'w1', 'w2', 'e1', 'e2'], 'walk')
    ms.human('player', 'n3', 180, c.prof(27, 0), 'pl_0', player=True)
    ms.weapon((0, 280), 19, 48)
    for i, sp in enumerate(('s1', 's3', 'yard', 'w2', 'e2', 'bar_door')):
        c.add(sp, 0, 29 + i % 4, 1, ('patrol', [sp, 'x']), delay=5)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'op', 'opening', pictures=())
    c = Cast(ms)
    ms.note('the opening: a gunfight down the south alley, framed by the camera that starts above the crossing')
    ms.note('no point is tagged 0: the opening has no player')
    for sp, ty, yaw in (('s1', 0, 180), ((20, -40), 1, 180), ('w1', 9, 90), ((-60, -20), 26, 150)):
        c.add(sp, yaw, ty, 0, ('path', [sp, 's2'], 'walk', 'hold'))
    for sp, ty in (('s3', 38), ('s2', 37), ((30, -200), 11), ('yard', 35), ('bar_door', 34)):
        c.add(sp, 0, ty, 1, ('path', [sp, 's1'], 'walk', 'hold'))
    finish(ms, c); ms.write()
