#!/usr/bin/env bash
# Screenshots of every screen, taken by the runner driven through the whole flow on the content
# pack: screens_flow.sh BIN_DIR GAME_DIR OUT_DIR. The pictures stay in OUT_DIR; a few pixels of
# each are checked against what the screen must show.
set -uo pipefail
sim=$1/veltrane-sim
game=$2
out=$3
mkdir -p "$out"
rm -f "$out"/*.png
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$sim" ] || fail "no runner at $sim"
[ -f "$game/data/char.dds" ] || fail "no content pack in $game (build the 'content' target)"
run() {  # run NAME ARGS...: the runner with its output kept
  local name=$1
  shift
  "$sim" --dir "$game" --unpaced --seed 1 "$@" >"$out/$name.log" 2>&1 || fail "$name: exit code $?"
}

cat >"$out/flow.script" <<'SCRIPT'
# opening -> mission select -> add-on list -> the Japanese add-on's briefing -> its mission
10 click 320 240
60 pointer 300 182
80 click 300 452
95 pointer 300 302
100 click 300 302
140 click 320 240
225 press F2
240 press F2
255 press F2
260 down LBUTTON
268 up LBUTTON
272 press R
SCRIPT
run opening --frames 200 --shot "200:$out/opening.png"
run flow --frames 290 --script "$out/flow.script" --shot "70:$out/mission_select.png" \
  --shot "98:$out/mission_select_addons.png" --shot "130:$out/briefing_japanese.png" \
  --shot "220:$out/mission_display_0.png" --shot "235:$out/mission_display_1.png" \
  --shot "250:$out/mission_display_2.png" --shot "278:$out/mission_reloading.png"
printf '30 press 2\n90 press RBUTTON\n' >"$out/zoom.script"
run zoom_sight --frames 100 --mission 9 --script "$out/zoom.script" --shot "100:$out/mission_zoom_sight.png"
run zoom_sniper --frames 100 --mission 48 --script "$out/zoom.script" --shot "100:$out/mission_zoom_sniper.png"
# The duel's opponents find a player who stands still within a minute.
run result --frames 1900 --mission 6 --shot "1900:$out/result.png"
grep -q '"game_state": 4' "$out/result.log" || fail "the duel did not reach the result screen"

python3 - "$out" <<'PY' || exit 1
import struct, sys, zlib
out = sys.argv[1]

def load(name):
    data = open(f"{out}/{name}.png", "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB(A) expected"
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, rows, prev = zlib.decompress(idat), [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (w * bpp + 1)], bytearray(raw[y * (w * bpp + 1) + 1:(y + 1) * (w * bpp + 1)])
        for i in range(len(line)):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else (b if abs(p - b) <= abs(p - c) else c)][f]
            line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])

problems = []
def check(ok, what):
    if not ok:
        problems.append(what)

px = load("opening")
check(all(px(x, y) == (0, 0, 0) for x in range(0, 640, 40) for y in (0, 20, 39, 440, 479)), "opening: letterbox bars")
check(any(px(x, 240) != (0, 0, 0) for x in range(0, 640, 8)), "opening: the scene between the bars")
for name, row_y in (("mission_select", 182), ("mission_select_addons", 302)):
    px = load(name)
    r, g, b = px(300, 300)
    check(r > 150 and g < 80, f"{name}: pointer line")
    light_red = sum(1 for x in range(280, 600) for y in range(row_y - 12, row_y + 13)
                    if px(x, y)[0] > 200 and 110 < px(x, y)[1] < 170 and 110 < px(x, y)[2] < 170)
    check(light_red > 50, f"{name}: the row under the pointer in light red")
px = load("briefing_japanese")
ink = sum(1 for x in range(230, 630) for y in range(180, 340) if min(px(x, y)) > 200)
check(ink > 400, "briefing: the Japanese text")
check(sum(px(x, y)[1] for x in range(45, 195, 10) for y in range(185, 325, 10)) > 2000, "briefing: the plan picture")
p0, p2 = load("mission_display_0"), load("mission_display_2")
panel = lambda px: sum(1 for x in range(15, 300) for y in range(375, 470) if min(px(x, y)) > 200)
check(panel(p0) > 200, "display 0: the panels")
check(panel(p2) < panel(p0) / 4, "display 2: no panels")
p1 = load("mission_display_1")
check(all(p1(0, y)[1] > 100 and p1(0, y)[0] < 60 for y in range(10, 470, 20)), "display 1: the green frame")
px = load("mission_reloading")
check(sum(1 for x in range(176, 464) for y in range(300, 332) if min(px(x, y)) > 230) > 300, "reloading notice")
for name in ("mission_zoom_sight", "mission_zoom_sniper"):
    px = load(name)
    check(px(5, 5) == (0, 0, 0) and px(634, 5) == (0, 0, 0), f"{name}: the scope picture's dark corners")
px = load("result")
check(sum(1 for x in range(0, 640) for y in range(150, 180) if px(x, y)[0] > 200 and px(x, y)[1] < 60) > 200,
      "result: the outcome in red (the duel is lost)")
if problems:
    print("FAIL: " + "; ".join(problems))
    sys.exit(1)
PY
echo "screens in $out"
