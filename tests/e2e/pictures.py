"""Screenshots of the game window as plain RGB pictures, and the few measurements the end-to-end
play test makes on them. Standard library only: ImageMagick's import grabs the screen as PPM, and
the pictures kept as artifacts are written as PNG here."""
import struct
import subprocess
import zlib

W, H = 640, 480


class Picture:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def pixels(self, box):
        """Every (x, y, r, g, b) inside box = (x0, y0, x1, y1), x1 and y1 excluded."""
        x0, y0, x1, y1 = box
        for y in range(y0, y1):
            row = (y * self.width) * 3
            for x in range(x0, x1):
                i = row + x * 3
                yield x, y, self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def count(self, box, test):
        return sum(1 for _, _, r, g, b in self.pixels(box) if test(r, g, b))

    def share(self, box, test):
        x0, y0, x1, y1 = box
        return self.count(box, test) / float((x1 - x0) * (y1 - y0))

    def columns_with(self, box, test, at_least=2):
        """The x of every column of the box holding at least `at_least` pixels that pass."""
        hits = {}
        for x, _, r, g, b in self.pixels(box):
            if test(r, g, b):
                hits[x] = hits.get(x, 0) + 1
        return sorted(x for x, n in hits.items() if n >= at_least)

    def rows_with(self, box, test, at_least=2):
        hits = {}
        for _, y, r, g, b in self.pixels(box):
            if test(r, g, b):
                hits[y] = hits.get(y, 0) + 1
        return sorted(y for y, n in hits.items() if n >= at_least)

    def mean_light(self, box):
        x0, y0, x1, y1 = box
        total = sum(sum(self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3])
                    for y in range(y0, y1))
        return total / (3.0 * (x1 - x0) * (y1 - y0))

    def mask(self, box, test):
        return [test(r, g, b) for _, _, r, g, b in self.pixels(box)]

    def gray_row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        return [sum(self.pixel(x, y)) // 3 for x in range(x0, x1)]

    def save_png(self, path):
        raw = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        head = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) +
                    chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def read_ppm(data):
    """A binary PPM (P6, maxval 255) as a Picture."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1  # the single white space before the samples
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    rgb = data[pos:pos + width * height * 3]
    if len(rgb) != width * height * 3:
        raise ValueError("short picture")
    return Picture(width, height, rgb)


def grab(env, x, y, width=W, height=H):
    """The screen rectangle of the game window's client area, as a person sees it."""
    out = subprocess.run(
        ["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
         "-depth", "8", "ppm:-"],
        env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30, check=True).stdout
    return read_ppm(out)


def changed_share(a, b, box, tolerance=24):
    """Share of the pixels of box that differ between two pictures by more than tolerance."""
    x0, y0, x1, y1 = box
    changed = 0
    for y in range(y0, y1):
        start, end = (y * a.width + x0) * 3, (y * a.width + x1) * 3
        ra, rb = a.rgb[start:end], b.rgb[start:end]
        if ra == rb:
            continue
        for i in range(0, end - start, 3):
            d = max(abs(ra[i] - rb[i]), abs(ra[i + 1] - rb[i + 1]), abs(ra[i + 2] - rb[i + 2]))
            if d > tolerance:
                changed += 1
    return changed / float((x1 - x0) * (y1 - y0))


def best_shift(a, b, rows, x0=100, x1=540, reach=200):
    """How far the content of picture a moved sideways to become b, over a few rows: the shift s
    for which b(x) = a(x - s) fits best (s > 0 means it moved right)."""
    best, best_cost = 0, None
    ra = [a.gray_row(y) for y in rows]
    rb = [b.gray_row(y) for y in rows]
    for s in range(-reach, reach + 1, 2):
        cost = 0
        n = 0
        for la, lb in zip(ra, rb):
            for x in range(x0, x1, 2):
                xs = x - s
                if 0 <= xs < len(la):
                    cost += abs(lb[x] - la[xs])
                    n += 1
        if n and (best_cost is None or cost / n < best_cost):
            best, best_cost = s, cost / n
    return best
