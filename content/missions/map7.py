from lib import Map, Mission
from kinds import *

def build():
    m = Map('map7', 'WAREHOUSE AREA')
    m.texture(0, 'asphalt.bmp', 'asphalt', (85, 85, 88), (45, 45, 48))
    m.texture(1, 'metal.bmp', 'metal', (140, 120, 90), (80, 65, 45))
    m.texture(2, 'concrete.bmp', 'concrete', (160, 158, 150), (100, 98, 92))
    m.texture(3, 'crate.bmp', 'crate', (170, 130, 75), (100, 75, 40))
    m.texture(4, 'container_b.bmp', 'metal', (50, 80, 140), (25, 40, 80))
    m.texture(5, 'container_r.bmp', 'metal', (150, 50, 40), (80, 25, 20))
    m.texture(6, 'brick.bmp', 'brick', (130, 70, 55), (170, 165, 155))
    m.texture(7, 'wood.bmp', 'wood', (150, 110, 70), (90, 60, 35))
    m.comment('yard and fence')
    m.ground(-360, -360, 360, 360, 0)
    m.room(-370, -370, 370, 370, -10, 40, 6, t=10, note='yard wall')
    m.comment('warehouse A (west): big doors south and east, a loading dock outside')
    m.room(-320, -60, -120, 160, 0, 50, 1, doors={'s': [(-220, 50, 40)], 'e': [(100, 16, 26)]}, roof=1, floor=2, note='warehouse A')
    m.box(-300, 0, 100, -240, 24, 150, 3, 'crate stack'); m.box(-290, 24, 110, -260, 36, 140, 3, 'crate stack top')
    m.box(-200, 0, 60, -150, 16, 100, 3, 'crates')
    m.box(-300, 0, -40, -270, 30, 60, 7, 'shelving')
    m.box(-110, 0, 0, -60, 10, 80, 2, 'loading dock')
    m.ramp(-60, 0, 0, -30, 10, 80, '-x', 2, 1, 'dock ramp')
    m.comment('warehouse B (north-east): office inside, ramp to a mezzanine')
    m.room(60, 120, 320, 320, 0, 56, 6, doors={'s': [(120, 40, 36), (260, 16, 26)], 'w': [(220, 16, 26)]}, roof=1, floor=2, note='warehouse B')
    m.room(220, 230, 316, 316, 0, 28, 2, doors={'s': [(250, 14, 24)]}, note='site office')
    m.box(64, 26, 250, 200, 30, 316, 7, 'mezzanine')
    m.ramp(64, 1, 200, 100, 30, 250, '+z', 7, 1, 'mezzanine ramp')
    m.box(170, 0, 150, 220, 20, 190, 3, 'pallets')
    m.comment('warehouse C (south-east)')
    m.room(80, -320, 320, -160, 0, 45, 1, doors={'n': [(150, 40, 36)], 'w': [(-240, 16, 26)]}, roof=1, floor=2, note='warehouse C')
    m.box(200, 0, -300, 300, 28, -270, 3, 'crate row')
    m.box(120, 0, -260, 160, 20, -220, 3, 'crates')
    m.comment('containers in the yard')
    m.box(-80, 0, -300, -20, 26, -270, 4, 'container'); m.box(-80, 26, -300, -20, 52, -270, 5, 'container on top')
    m.box(-20, 0, -200, 40, 26, -170, 5, 'container')
    m.box(-260, 0, -300, -200, 26, -270, 5, 'container')
    m.box(-180, 0, -200, -150, 26, -140, 4, 'container')
    m.box(0, 0, 220, 30, 26, 280, 4, 'container')
    m.box(-160, 0, 240, -100, 26, 270, 5, 'container')
    m.box(-160, 26, 240, -100, 52, 270, 4, 'container on top')
    m.box(-25, 0, 40, 15, 14, 80, 3, 'crates in the yard')
    m.box(20, 0, -60, 50, 20, -30, 3, 'crates')
    m.box(250, 0, -40, 320, 24, 0, 2, 'truck trailer')
    sp = dict(gate=(0, -340), yard_s=(0, -110), yard_m=(40, 20), yard_n=(-40, 170), yard_e=(200, 60), yard_w=(-90, -120),
              wa_in=(-220, 20), wa_n=(-190, 130), wa_w=(-290, -50+10*0), wa_dock=(-85, 40, 10), wb_in=(130, 160), wb_mez=(150, 290, 30),
              wb_office=(270, 270), wb_e=(290, 180), wc_in=(150, -200), wc_e=(280, -220), wc_w=(110, -290), ct1=(-120, -240),
              ct2=(60, -230), ct3=(-60, 220), ne_gap=(340, 340), nw=(-330, 300), sw=(-330, -330), se_out=(340, -120), trailer=(240, -60))
    for k, v in sp.items(): m.spot(k, v[0], v[1], v[2] if len(v) > 2 else 0)
    m.write()

    ms = Mission(m, 'ext', 'extermination', sky=2)
    ms.story('WAREHOUSE AREA EXTERMINATION',
             'Smugglers store weapons in the three warehouses of the dock yard. Clear the yard and '
             'all three sheds tonight. Containers give cover in the yard; warehouse B has a '
             'mezzanine and a site office.')
    c = Cast(ms)
    ms.patrol('pl', ['gate', 'yard_s', 'wc_in', 'wc_e', 'yard_e', 'wb_in', 'wb_e', 'yard_m', 'wa_in', 'wa_n', 'yard_n'], 'walk')
    ms.human('player', 'gate', 0, c.prof(3, 0), 'pl_0', player=True)
    for sp, yaw, t, b, one in (('yard_m', 0, 38, ('patrol', ['yard_m', 'yard_e', 'yard_n']), False), ('wa_in', 270, 17, ('hold',), True),
                               ('wc_in', 90, 35, ('hold',), False), ('wb_office', 0, 11, ('hold',), False), ('wa_n', 0, 37, ('watch',), False)):
        c.add(sp, yaw, t, 1, b, one_weapon=one)
    extermination(ms, c)
    finish(ms, c); ms.write()

    ms = Mission(m, 'kt', 'kill the target', sky=2)
    ms.story('WAREHOUSE AREA: KILL THE TARGET',
             'The smuggler boss, in a black suit, counts money in the site office of warehouse B. '
             'Get in from the east and kill him. His men are spread across the yard.')
    c = Cast(ms)
    ms.patrol('pl', ['se_out', 'trailer', 'yard_e', 'wb_e', 'wb_in', 'wb_office'], 'walk')
    ms.human('player', 'se_out', 270, c.prof(26, 0), 'pl_0', player=True)
    boss = c.add('wb_office', 180, 34, 1, ('hold',), label='boss')
    for sp, yaw, t, b, one in (('wb_e', 0, 35, ('watch',), False), ('wb_in', 0, 38, ('patrol', ['wb_in', 'yard_e']), False),
                               ('wa_n', 270, 11, ('hold',), False), ('wa_dock', 270, 17, ('watch',), True)):
        c.add(sp, yaw, t, 1, b, one_weapon=one)
    kill_target(ms, c, boss, 'Kill the boss in the site office of warehouse B.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'def', 'defend target', sky=2)
    ms.story('WAREHOUSE AREA: DEFEND TARGET',
             'A customs officer in a green suit has been checking the crates in warehouse A. A '
             'gang holds the yard and means to silence him. He follows you: get him across the '
             'yard alive and beat them off.')
    c = Cast(ms)
    ms.patrol('pl', ['wa_in', 'wa_n', 'yard_w', 'yard_s', 'yard_m'], 'walk')
    ms.human('player', 'wa_in', 90, c.prof(9, 0), 'pl_0', player=True)
    off = c.add((-240, 40), 90, 13, 0, ('follow', 'player'), label='officer')
    for sp, yaw, t, b in (('wb_office', 180, 12, ('hold',)), ('wc_e', 270, 11, ('hold',)), ('wc_w', 0, 37, ('hold',))):
        c.add(sp, yaw, t, 1, b)
    c.add('ct2', 0, 35, 1, ('path', ['ct2', 'yard_s', 'wa_in'], 'walk', 'hold'), delay=40)
    defend(ms, c, off, 'Keep the customs officer alive.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'def2', 'defend target', sky=2)
    ms.story('WAREHOUSE AREA: DEFEND TARGET 2',
             'Night. A police informer in an orange striped shirt waits in warehouse C for the '
             'van. Gunmen are in the yard. Keep him with you and alive until the yard is clear.')
    c = Cast(ms)
    ms.patrol('pl', [(290, -250), 'wc_e', 'wc_in', 'yard_s', 'ct2', 'yard_m', 'yard_e'], 'walk')
    ms.human('player', (290, -250), 270, c.prof(28, 0), 'pl_0', player=True)
    inf = c.add((290, -230), 270, 21, 0, ('follow', 'player'), label='informer')
    for sp, yaw, t, b in (('wa_in', 90, 11, ('hold',)), ('yard_n', 0, 12, ('hold',)), ('nw', 0, 35, ('hold',)),
                          ('ct3', 0, 38, ('patrol', ['ct3', 'yard_n']))):
        c.add(sp, yaw, t, 1, b)
    c.add('wb_in', 180, 35, 1, ('path', ['wb_in', 'yard_e', 'yard_s', 'wc_in'], 'walk', 'hold'), delay=30)
    defend(ms, c, inf, 'Keep the informer alive.')
    finish(ms, c); ms.write()

    ms = Mission(m, 'demo', 'demo', pictures=())
    c = Cast(ms)
    ms.note('a raid on the yard from the gate')
    ms.patrol('pl', ['yard_s', 'yard_m'], 'walk')
    ms.human('player', 'gate', 0, c.prof(9, 0), 'pl_0', player=True)
    for sp, t in (('yard_s', 14), ('ct2', 14), ('yard_w', 9), ('sw', 0)):
        c.add(sp, 0, t, 0, ('path', [sp, 'yard_s', 'yard_m'], 'walk', 'watch'))
    for sp, t in (('wa_in', 11), ('wb_in', 12), ('wc_in', 35), ('yard_n', 3), ('yard_e', 7)):
        c.add(sp, 180, t, 1, ('path', [sp, 'yard_m'], 'walk', 'watch'))
    finish(ms, c); ms.write()
