from lib import Map, Mission
from kinds import *

def build():
    m = Map('map5', 'UNDERGROUND')
    m.texture(0, 'concrete.bmp', 'concrete', (130, 130, 125), (80, 80, 76))
    m.texture(1, 'metal.bmp', 'metal', (110, 105, 95), (60, 55, 48))
    m.texture(2, 'rock.bmp', 'rock', (100, 95, 90), (55, 50, 48))
    m.texture(3, 'tiles.bmp', 'tiles', (150, 160, 150), (70, 80, 70))
    m.texture(4, 'panel.bmp', 'panel', (120, 125, 135), (70, 75, 85))
    m.texture(5, 'crate.bmp', 'crate', (130, 110, 70), (80, 65, 40))
    m.comment('one slab of rock under everything and a ceiling over it')
    m.ground(-300, -300, 300, 300, 0)
    m.box(-300, 44, -300, 300, 54, 300, 2, 'ceiling')
    m.room(-310, -310, 310, 310, -10, 64, 2, t=10, note='outer rock')
    m.comment('four chambers joined by corridors: walls split the cave into a grid')
    # walls along x at z=-100 and z=100, along z at x=-100 and x=100, each with door gaps
    # the doors of the two walls are staggered: no line of sight runs through both
    m.wall_x(-305, 305, -100, 0, 44, 0, t=10, doors=[(-230, 30, 30), (-30, 40, 32), (170, 20, 28)], note='south chamber wall')
    m.wall_x(-305, 305, 100, 0, 44, 0, t=10, doors=[(-170, 20, 28), (30, 40, 32), (230, 30, 30)], note='north chamber wall')
    m.wall_z(-95, 95, -100, 0, 44, 0, t=10, doors=[(0, 30, 30)], note='west chamber wall')
    m.wall_z(-95, 95, 100, 0, 44, 0, t=10, doors=[(-50, 20, 28), (50, 20, 28)], note='east chamber wall')
    m.wall_z(-295, -105, 0, 0, 44, 2, t=10, doors=[(-200, 24, 30)], note='south split')
    m.wall_z(105, 295, 0, 0, 44, 2, t=10, doors=[(200, 24, 30)], note='north split')
    m.comment('the pit in the central hall: a sunken floor with ramps (the floor is the ground slab lowered by a raised rim)')
    m.box(-95, 0, -95, -40, 3, 95, 3, 'raised hall floor west (a step up)')
    m.box(40, 0, -95, 95, 3, 95, 3, 'raised hall floor east (a step up)')
    m.ramp(-40, 0, -95, -10, 3, 95, '-x', 3, 1, 'ramp down into the pit')
    m.ramp(10, 0, -95, 40, 3, 95, '+x', 3, 1, 'ramp up out of the pit')
    m.comment('machinery, pipes and crates')
    m.box(-280, 0, -280, -230, 26, -240, 1, 'pump')
    m.box(230, 0, 230, 290, 30, 290, 1, 'generator')
    m.box(150, 0, -260, 190, 16, -220, 5, 'crates')
    m.box(-200, 0, 160, -170, 16, 200, 5, 'crates')
    m.box(-250, 0, 40, -210, 20, 60, 4, 'control cabinet')
    m.box(200, 0, -60, 240, 12, -40, 5, 'crate')
    m.box(150, 0, 140, 160, 44, 150, 0, 'column')
    m.box(-160, 0, -150, -150, 44, -140, 0, 'column')
    sp = dict(sw=(-200, -200), se=(200, -200), nw=(-230, 230), ne=(200, 200), sw2=(-60, -200), se2=(60, -200), nw2=(-60, 200), ne2=(60, 200),
              w=(-200, 0), e=(200, 0), hall_w=(-70, 0, 3), hall_e=(70, 0, 3), pit=(0, 0), pit_n=(0, 70), pit_s=(0, -70),
              sw3=(-270, -150), ne3=(270, 150), w2=(-270, -40), e2=(270, 40), s=(-40, -270), n=(40, 270))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=0)
    ms.story('UNDERGROUND EXTERMINATION',
             'A gang uses the old pumping works under the city as a hideout. Sweep all four '
             'chambers and the pit hall. It is close work: corners, pillars and crates everywhere.')
    c = Cast(ms)
    ms.patrol('pl', ['sw', 'sw2', 'pit_s', 'pit', 'hall_e', 'e', 'ne', 'n', 'nw', 'w'], 'walk')
    ms.human('player', 'sw', 90, c.prof(0, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('se', 90, 11, ('hold',)), ('pit_n', 0, 12, ('patrol', ['pit_n', 'pit'])), ('hall_e', 90, 34, ('watch',)),
                          ('ne', 0, 38, ('hold',)), ('nw', 270, 37, ('patrol', ['nw', 'nw2', 'n']))):
        c.add(sp, yaw, t, 1, b)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext2', 'extermination (zombies)', sky=0)
    ms.story('UNDERGROUND EXTERMINATION 2',
             'Something came up from the deep shafts and ate the night shift. Put every one of '
             'them down. They do not shoot: they walk at you and bite, and they take a lot of '
             'lead. Keep moving, keep your distance.')
    c = Cast(ms)
    ms.patrol('pl', ['s', 'sw', 'w', 'hall_w', 'pit', 'hall_e', 'e', 'se', 'e', 'ne', 'n', 'nw', 'w'], 'walk')
    ms.human('player', 's', 0, c.prof(27, 0), 'pl_0', player=True)
    for sp, t in (('se', 29), ('ne', 31), ('nw', 32)):
        c.add(sp, 0, t, 1, ('patrol', [sp, {'se': 'e', 'ne': 'n', 'nw': 'n'}[sp]]))
    extermination(ms, c, 'They bite. Do not let them close.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'def', 'defend target', sky=0)
    ms.story('UNDERGROUND: DEFEND TARGET',
             'An engineer in a yellow shirt must get through the works, which a gang holds, to '
             'the pumps in the east. He follows you: clear the way and keep him alive. One of '
             'them will come looking for him.')
    c = Cast(ms)
    ms.patrol('pl', ['w2', 'w', 'sw', 'sw2', 'se2', 'se', 'e', 'ne', 'n', 'nw'], 'walk')
    ms.human('player', 'w2', 90, c.prof(3, 0), 'pl_0', player=True)
    eng = c.add((-250, 0), 90, 19, 0, ('follow', 'player'), label='engineer')
    c.add('se', 0, 11, 1, ('hold',))
    c.add('ne', 90, 12, 1, ('hold',))
    c.add('e2', 0, 38, 1, ('path', ['e2', 'e', 'pit', 'w'], 'walk', 'hold'), delay=60)
    defend(ms, c, eng, 'Keep the engineer alive. He follows you.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext3', 'extermination', sky=0)
    ms.story('UNDERGROUND EXTERMINATION 3',
             'Mercenaries guard a deal in the works; their robot, with an SMG, keeps the pit hall. '
             'Six machine gunners come with you. The robot shrugs off a lot of fire: go in '
             'together through the wide south door and keep it busy from several sides.')
    c = Cast(ms)
    ms.hold_ground = True  # the guards on the way, then in by the south door of the robot's chamber
    ms.patrol('pl', ['sw3', 'sw', 'se2', 'se', 'e', 'se2', (-30, -130), 'pit_s', 'pit', 'pit_n', 'ne', 'n', 'nw'], 'walk')
    ms.human('player', 'sw3', 90, c.prof(27, 0), 'pl_0', player=True)
    for i, (x, z, t) in enumerate(((-285, -135, 27), (-285, -165, 27), (-255, -135, 27), (-255, -165, 27), (-285, -120, 27), (-255, -120, 27))):
        c.add((x, z), 0, t, 0, ('follow', 'player'), label='mate%d' % i)
    ms.weapon((170, -200), 12, 200)
    c.add('pit_n', 0, 10, 1, ('hold',), one_weapon=True)
    c.add('hall_e', 90, 38, 1, ('hold',))
    c.add('e', 0, 34, 1, ('hold',))
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'demo', 'demo', pictures=())
    c = Cast(ms)
    ms.note('a firefight across the pit hall')
    ms.human('player', 'w', 90, c.prof(3, 0), 'pl_r', player=True)
    ms.route('pl_r', 'w', 'hold', 'pl_r', 90)
    for sp, t in (('w2', 2), ('sw', 3), ('nw', 4), ('hall_w', 5)):
        c.add(sp, 90, t, 0, ('path', [sp, 'hall_w'], 'walk', 'hold'))
    for sp, t in (('e', 11), ('e2', 34), ('ne', 38), ('se', 35), ('hall_e', 10)):
        c.add(sp, 270, t, 1, ('path', [sp, 'hall_e'], 'walk', 'hold'))
    finish(ms, c); ms.write()
