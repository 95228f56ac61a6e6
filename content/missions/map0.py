from lib import Map, Mission
from kinds import *

def build():
    m = Map('map0', 'TRAINING YARD')
    m.texture(0, 'grass.bmp', 'grass', (90, 140, 60), (40, 80, 30))
    m.texture(1, 'concrete.bmp', 'concrete', (170, 170, 165), (110, 110, 105))
    m.texture(2, 'wood.bmp', 'wood', (170, 120, 70), (100, 65, 35))
    m.texture(3, 'brick.bmp', 'brick', (160, 80, 60), (200, 195, 185))
    m.texture(4, 'sand.bmp', 'sand', (200, 180, 130), (150, 130, 90))
    m.texture(5, 'metal.bmp', 'metal', (150, 155, 160), (90, 95, 100))
    m.texture(6, 'crate.bmp', 'crate', (180, 140, 80), (110, 80, 40))
    m.comment('the yard and its fence')
    m.ground(-260, -200, 260, 200, 0)
    m.room(-270, -210, 270, 210, -10, 45, 1, t=10, note='perimeter wall')
    m.comment('shooting range: sand lane, firing line, target posts at the north end')
    m.box(-160, 0, 110, 160, 1, 196, 4, 'sand lane (a 0.1 step)')
    m.box(-150, 0, 96, 150, 10, 102, 2, 'firing line rail')
    for i, x in enumerate((-120, -60, 0, 60, 120)):
        m.box(x - 3, 1, 167, x + 3, 15, 173, 2, 'target post %d' % i)
        m.spot('post%d' % i, x, 170, 15)
    m.comment('steps up to the platform, a ramp down the other side')
    for i in range(5):
        m.box(-230 + 0, 0, -40 + i * 10, -190, 3 * (i + 1), -30 + i * 10, 1, 'step %d' % (i + 1))
    m.box(-240, 0, 10, -160, 15, 60, 1, 'platform')
    m.ramp(-160, 0, 10, -110, 15, 60, '-x', 1, 1, 'ramp down from the platform')
    m.spot('steps', -210, -60)
    m.spot('platform', -200, 35, 15)
    m.spot('ramp_foot', -95, 35)
    m.comment('cover: low walls and crates across the middle')
    m.box(-80, 0, -40, -40, 10, -34, 3, 'low wall')
    m.box(40, 0, -40, 80, 10, -34, 3, 'low wall')
    m.box(-10, 0, 20, 10, 16, 40, 6, 'crate')
    m.box(10, 0, 24, 26, 12, 40, 6, 'crate')
    m.box(-2, 16, 24, 10, 26, 36, 6, 'crate on crate')
    m.box(100, 0, 20, 120, 20, 40, 6, 'crate')
    m.box(-130, 0, -110, -110, 20, -90, 6, 'crate')
    m.comment('the hut in the south-east corner')
    m.room(140, -190, 240, -100, 0, 30, 3, doors={'w': [(-145, 14, 24)], 'n': [(190, 14, 24)]}, roof=5, note='hut')
    m.box(150, 0, -180, 230, 8, -170, 2, 'bench in the hut')
    m.comment('weapon table by the start')
    m.box(-30, 0, -170, 30, 8, -160, 2, 'weapon table')
    m.spot('start', 0, -140)
    m.spot('line', 0, 88)
    m.spot('dummy0', 150, 60)
    m.spot('dummy1', 200, 20)
    m.spot('dummy2', 190, -140)
    m.spot('yard', 0, -60)
    m.write()

    ms = Mission(m, 'tr', 'training', sky=1)
    ms.brief('TRAINING YARD',
             '',
             'Learn the basics before the real work.',
             'Follow the captions: walk, climb the',
             'steps, jump down, pick up weapons on',
             'the table, then shoot the cans on the',
             'posts of the range.',
             '',
             'Three dummies stand in the east of the',
             'yard. They carry nothing but they will',
             'run. Put them down to finish.',
             '',
             'Threats: none that shoot back.')
    c = Cast(ms)
    ms.note('the trainee; the route walks the course for the autoplay runner')
    ms.patrol('course', ['steps', 'platform', 'ramp_foot', 'line', 'dummy0', 'dummy2', 'yard'], 'walk')
    c.ms.human('player', 'start', 0, c.prof(26, 0), 'course_0', player=True)
    ms.note('weapons on the table')
    ms.weapon((-20, -165, 8), 7, 120)
    ms.weapon((0, -165, 8), 19, 40)
    ms.weapon((20, -165, 8), 2, 60)
    ms.randweapon((-30, -140), 4, 21)
    ms.note('cans on the posts')
    for i in range(5):
        ms.article('can%d' % i, 'post%d' % i, 0, dy=2)
    ms.note('dummies: unarmed, they wander between two points')
    c.add('dummy0', 180, 15, 1, ('patrol', ['dummy0', (150, 110)]), label='dummy0')
    c.add('dummy1', 270, 19, 1, ('patrol', ['dummy1', (220, 80)]), label='dummy1')
    c.add('dummy2', 90, 13, 1, ('hold',), label='dummy2')
    ms.note('script 0: the course')
    t = [ms.message('Move with the movement keys, look around with the mouse.'),
         ms.message('Walk to the steps in the west (the ring on the plan).'),
         ms.message('Climb the steps: low ledges are stepped up by walking.'),
         ms.message('Jump down or take the ramp to the firing line.'),
         ms.message('Take weapons from the table: walk over them with an empty hand.'),
         ms.message('Shoot the cans on the posts. The left button fires.'),
         ms.message('Reload when the magazine runs dry. Now the dummies in the east.'),
         ms.message('Course complete.')]
    ms.step('caption', 'tr0', 'tr1', start=0, line=t[0])
    ms.step('wait_time', 'tr1', 'tr2', seconds=5)
    ms.step('caption', 'tr2', 'tr3', line=t[1])
    ms.step('wait_arrived', 'tr3', 'tr4', where='steps', who='player')
    ms.step('caption', 'tr4', 'tr5', line=t[2])
    ms.step('wait_arrived', 'tr5', 'tr6', where='platform', who='player')
    ms.step('caption', 'tr6', 'tr7', line=t[3])
    ms.step('wait_arrived', 'tr7', 'tr8', where='line', who='player')
    ms.step('caption', 'tr8', 'tr9', line=t[5])
    ms.step('wait_destroyed', 'tr9', 'tr10', prop='can0')
    ms.step('wait_destroyed', 'tr10', 'tr11', prop='can2')
    ms.step('wait_destroyed', 'tr11', 'tr12', prop='can4')
    ms.step('caption', 'tr12', 'end', line=t[6])
    ms.note('script 1: the weapon hint a little later')
    ms.step('wait_time', 'tr20', 'tr21', start=1, seconds=25)
    ms.step('caption', 'tr21', 'end', line=t[4])
    finish(ms, c)
    ms.write()
