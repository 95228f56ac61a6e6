from lib import Map, Mission
from kinds import *

def build():
    m = Map('map9', 'DUEL')
    m.texture(0, 'sand.bmp', 'sand', (200, 175, 130), (150, 125, 85))
    m.texture(1, 'stone.bmp', 'stone', (170, 160, 145), (100, 92, 80))
    m.texture(2, 'brick.bmp', 'brick', (160, 100, 70), (200, 190, 170))
    m.texture(3, 'wood.bmp', 'wood', (150, 105, 60), (90, 60, 30))
    m.texture(4, 'metal.bmp', 'metal', (120, 120, 125), (70, 70, 75))
    m.comment('a walled arena, the same from both ends')
    m.ground(-200, -260, 200, 260, 0)
    m.room(-210, -270, 210, 270, -10, 50, 2, t=10, note='arena wall')
    for s in (-1, 1):
        side = 'north' if s > 0 else 'south'
        m.comment('%s end: a raised stand with two ramps and a parapet' % side)
        z0, z1 = sorted((s * 200, s * 260))
        m.box(-200, 0, z0, 200, 15, z1, 1, side + ' stand')
        rz0, rz1 = sorted((s * 150, s * 200))
        up = '+z' if s > 0 else '-z'
        m.ramp(-170, 0, rz0, -130, 15, rz1, up, 1, 1, side + ' west ramp')
        m.ramp(130, 0, rz0, 170, 15, rz1, up, 1, 1, side + ' east ramp')
        pz0, pz1 = sorted((s * 200, s * 204))
        m.box(-120, 15, pz0, 120, 24, pz1, 2, side + ' parapet')
        m.comment('%s half: pillars, crates, a low wall' % side)
        for x in (-120, 0, 120):
            zz = s * 110
            m.box(x - 10, 0, zz - 10, x + 10, 40, zz + 10, 1, 'pillar')
        m.box(-70, 0, s * 60 - 4, -20, 10, s * 60 + 4, 2, 'low wall')
        m.box(40, 0, s * 40 - 10, 60, 16, s * 40 + 10, 3, 'crate')
        m.box(-170, 0, s * 30 - 10, -150, 20, s * 30 + 10, 3, 'crate')
        m.box(150, 0, s * 80 - 10, 170, 20, s * 80 + 10, 4, 'barrel stack')
    m.comment('the middle: a short wall to fight round')
    m.box(-30, 0, -4, 30, 20, 4, 2, 'centre wall')
    sp = dict(s_stand=(0, -230, 15), n_stand=(0, 230, 15), s_w=(-100, -150), s_e=(100, -150), n_w=(-100, 150), n_e=(100, 150),
              mid_w=(-110, 0), mid_e=(110, 0), s_mid=(0, -60), n_mid=(0, 60), s_far=(-180, -100), n_far=(180, 100))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=1)
    ms.story('DUEL EXTERMINATION',
             'Two against one. A pair of marksmen wait on the north stand and will come for you '
             'when they are ready. You start on the south stand with a sniper rifle. The pillars '
             'and the centre wall are the only cover: do not stand still.')
    c = Cast(ms)
    ms.patrol('pl', ['s_stand', 's_w', 'mid_w', 'n_w', 'n_stand', 'n_e', 'mid_e', 's_e'], 'walk')
    ms.human('player', 's_stand', 0, c.prof(1, 0), 'pl_0', player=True)
    c.add('n_stand', 180, 2, 1, ('patrol', ['n_stand', 'n_e', 'mid_e', 'n_mid', 'n_w']), delay=20)
    c.add((40, 230, 15), 180, 37, 1, ('patrol', ['n_w', 'mid_w', 's_w', 'mid_w']), delay=30)
    extermination(ms, c, 'Two marksmen, on the north stand.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'ext2', 'extermination', sky=5)
    ms.story('DUEL EXTERMINATION 2',
             'Two against one. Two gunmen will rush you from the north end once the sun is down, '
             'one after the other. A machine gun lies behind the centre wall.')
    c = Cast(ms)
    ms.patrol('pl', [(-100, -230, 15), 's_e', 's_mid', 'mid_w', 'n_w', 'n_mid', 'mid_e', 's_e'], 'walk')
    ms.human('player', (-100, -230, 15), 0, c.prof(26, 0), 'pl_0', player=True)
    ms.weapon((0, -14), 12, 200)
    c.add('n_stand', 180, 37, 1, ('rush', ['n_stand', 'n_w', 'mid_w', 's_w']), delay=15)
    c.add('n_e', 180, 35, 1, ('rush', ['n_e', 'mid_e', 's_e']), delay=40)
    extermination(ms, c)
    finish(ms, c); ms.write()
