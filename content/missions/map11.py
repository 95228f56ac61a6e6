from lib import Map, Mission
from kinds import *

def build():
    m = Map('map11', 'SCHOOL')
    m.texture(0, 'grass.bmp', 'grass', (90, 135, 60), (45, 80, 30))
    m.texture(1, 'plaster.bmp', 'plaster', (225, 220, 200), (160, 150, 130))
    m.texture(2, 'tiles.bmp', 'tiles', (200, 200, 190), (120, 120, 110))
    m.texture(3, 'wood.bmp', 'wood', (170, 125, 75), (100, 70, 40))
    m.texture(4, 'brick.bmp', 'brick', (170, 95, 70), (210, 200, 185))
    m.texture(5, 'concrete.bmp', 'concrete', (170, 170, 165), (110, 110, 105))
    m.texture(6, 'board.bmp', 'panel', (50, 80, 60), (25, 45, 30))
    m.comment('school grounds')
    m.ground(-340, -340, 340, 240, 0)
    m.room(-350, -350, 350, 250, -10, 40, 4, t=10, note='school fence wall')
    m.box(-200, 0, -320, 200, 1, -170, 5, 'yard paving')
    m.comment('the school house: corridor along x, classrooms north, classroom and gym south')
    m.room(-300, -150, 300, 150, 0, 34, 4, doors={'s': [(-200, 18, 26), (150, 24, 28)], 'w': [(0, 18, 26)], 'e': [(0, 18, 26)]}, roof=5, floor=2, note='school walls')
    m.wall_x(-296, 296, 20, 0, 34, 1, doors=[(-200, 18, 24), (0, 18, 24), (200, 18, 24)], note='north corridor wall')
    m.wall_x(-296, 296, -20, 0, 34, 1, doors=[(-200, 18, 24), (60, 18, 24), (200, 18, 24)], note='south corridor wall')
    m.wall_z(22, 146, -100, 0, 34, 1, note='classroom partition')
    m.wall_z(22, 146, 100, 0, 34, 1, note='classroom partition')
    m.wall_z(-146, -22, -20, 0, 34, 1, note='gym wall')
    m.comment('desks (low solid blocks) in three classrooms; shelves hang at chest height')
    for cx in (-200, 0, 200):
        for dx in (-40, 40):
            for dz in (60, 100):
                m.box(cx + dx - 18, 0, dz - 7, cx + dx + 18, 8, dz + 7, 3, 'desk')
        m.box(cx - 40, 10, 142, cx + 40, 30, 146, 6, 'blackboard')
        m.box(cx - 70, 10, 24, cx - 50, 13, 40, 3, 'hanging shelf')
    m.comment('south-west classroom, fewer desks')
    m.box(-260, 0, -110, -220, 8, -90, 3, 'desk'); m.box(-180, 0, -110, -140, 8, -90, 3, 'desk'); m.box(-260, 0, -70, -220, 8, -50, 3, 'desk')
    m.box(-290, 12, -146, -240, 15, -126, 3, 'hanging shelf')
    m.comment('gym: climbing frame, vaulting box, a stage with steps')
    m.box(200, 0, -146, 296, 6, -100, 3, 'stage')
    m.box(180, 0, -140, 200, 3, -106, 3, 'stage step')
    m.box(60, 0, -90, 90, 10, -70, 3, 'vaulting box')
    m.box(10, 0, -146, 14, 28, -110, 3, 'climbing frame post'); m.box(40, 0, -146, 44, 28, -110, 3, 'climbing frame post')
    m.box(14, 26, -146, 40, 28, -110, 3, 'climbing frame top bar, between the posts')
    m.comment('schoolyard: bike shed, benches, sports field')
    m.room(220, -320, 320, -240, 0, 28, 5, doors={'w': [(-280, 30, 24)]}, roof=5, note='bike shed')
    m.box(-300, 0, -260, -260, 8, -250, 3, 'bench'); m.box(-100, 0, -240, -60, 8, -230, 3, 'bench')
    m.box(-10, 0, 180, 10, 30, 184, 5, 'goal post')
    sp = dict(gate=(0, -330), yard=(0, -230), yard_w=(-250, -220), yard_e=(180, -280), shed=(270, -280), cor_w=(-250, 0), cor_m=(0, 0),
              cor_e=(250, 0), c1=(-200, 40), c1b=(-250, 120), c2=(0, 40), c2b=(60, 125), c3=(200, 40), c3b=(150, 125), sw=(-200, -60),
              sw2=(-270, -130), gym=(100, -50), gym2=(150, -120), stage=(250, -120, 6), field=(0, 210), field_w=(-250, 200), field_e=(250, 200),
              w_out=(-325, 0), e_out=(325, 0))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=1)
    ms.story('SCHOOL EXTERMINATION',
             'A gang of armed youths broke into the school after hours. Clear the corridor, the '
             'classrooms, the gym and the sports field. They are poor shots; desks and hanging '
             'shelves get in the way inside.')
    c = Cast(ms)
    ms.patrol('pl', ['gate', 'yard', 'cor_m', 'c2', 'cor_w', 'c1', 'sw', 'cor_e', 'c3', 'gym', 'gym2'], 'walk')
    ms.human('player', 'gate', 0, c.prof(9, 0), 'pl_0', player=True)
    for sp, yaw, t, b, w in (('gym2', 90, 22, ('hold',), 21), ('c1b', 0, 19, ('watch',), 6), ('c3b', 0, 21, ('hold',), 21),
                             ('field', 0, 23, ('hold',), 10)):
        c.add(sp, yaw, t, 1, b, arm=w)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext2', 'extermination', sky=5)
    ms.story('SCHOOL EXTERMINATION 2',
             'Evening. A second gang came to collect what the first one hid in the gym, and holds '
             'the school while they search. Stop all of them; one keeps watch in the bike shed '
             'and will come looking.')
    c = Cast(ms)
    ms.patrol('pl', ['cor_w', 'cor_m', 'gym', 'gym2', 'cor_e', 'c3', 'c2', 'c1', 'yard', 'yard_e'], 'walk')
    ms.human('player', 'cor_w', 90, c.prof(26, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('gym2', 180, 35, ('hold',)), ('c3b', 0, 12, ('hold',)), ('c2b', 0, 11, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    c.add('shed', 180, 38, 1, ('path', ['shed', 'yard', 'cor_m', 'cor_w'], 'walk', 'hold'), delay=60)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'de', 'destroy', sky=1)
    ms.story('SCHOOL: DESTROY',
             'The gang turned the computer room, the middle classroom on the north side, into a '
             'forgery shop. Come in from the yard through the gym and wreck the three computers '
             'on the desks: shoot them.')
    c = Cast(ms)
    ms.patrol('pl', ['yard_e', (150, -170), 'gym2', 'gym', 'cor_m', 'c2', 'c2b'], 'walk')
    ms.human('player', 'yard_e', 0, c.prof(2, 0), 'pl_0', player=True)
    for sp, yaw, t, b in (('cor_m', 270, 12, ('hold',)), ('c2b', 0, 37, ('watch',)), ('c3', 0, 38, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    targets = [ms.article('pc%d' % i, (x, z, 8), k, 180) for i, (x, z, k) in enumerate(((-40, 60, 1), (40, 60, 2), (40, 100, 3)))]
    ms.article(None, (-40, 100, 8), 7, 0)
    destroy(ms, targets, 'Destroy the three computers in the middle classroom.')
    finish(ms, c); ms.write()
