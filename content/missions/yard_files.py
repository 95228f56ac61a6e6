# Writes the files of the yard add-on (content/addons/yard) that forge does not make: the crate's
# model, texture and knock sound, the hazard sign on the gate and the briefing's second picture.
# A modder makes such files with a paint program, a modeller and a sound editor; this script
# stands in for them, so that the example's files can be made again exactly:
#
#   python3 content/missions/yard_files.py
#
# The model is a DirectX .x text file; the pictures are PNG, the sound a 16-bit mono WAV.
import math
import os
import random
import struct
import wave
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "addons", "yard")


def write_png(path, width, height, pixel):
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y))
                    for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def crate_pixel(size):
    # Pale planks with dark seams, a frame round the face and a brace across it.
    grain = random.Random(7)
    noise = [grain.randint(-12, 12) for _ in range(size * size)]

    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y) < size // 10
        brace = abs(x - y) < size // 12 or abs(x + y - (size - 1)) < size // 12
        seam = (y % (size // 4)) == 0
        if edge or brace:
            base = (120, 84, 44)
        elif seam:
            base = (90, 62, 32)
        else:
            base = (176, 132, 76)
        n = noise[y * size + x]
        return tuple(max(0, min(255, c + n)) for c in base)

    return pixel


def sign_pixel(x, y):
    # Black and yellow stripes, the way a gate is marked.
    return (230, 190, 20) if ((x + y) // 8) % 2 == 0 else (25, 25, 25)


def write_crate_model(path):
    # A box 1.2 wide and 1.6 tall about its middle, each face with the whole texture; faces
    # wind clockwise seen from outside.
    w, h = 0.6, 0.8
    faces = [  # four corners each, and the normal
        ([(-w, h, -w), (w, h, -w), (w, h, w), (-w, h, w)], (0, 1, 0)),
        ([(-w, -h, w), (w, -h, w), (w, -h, -w), (-w, -h, -w)], (0, -1, 0)),
        ([(-w, h, -w), (-w, -h, -w), (w, -h, -w), (w, h, -w)], (0, 0, -1)),
        ([(w, h, -w), (w, -h, -w), (w, -h, w), (w, h, w)], (1, 0, 0)),
        ([(w, h, w), (w, -h, w), (-w, -h, w), (-w, h, w)], (0, 0, 1)),
        ([(-w, h, w), (-w, -h, w), (-w, -h, -w), (-w, h, -w)], (-1, 0, 0)),
    ]
    uv = [(0, 0), (0, 1), (1, 1), (1, 0)]
    verts, norms, uvs, tris = [], [], [], []
    for corners, n in faces:
        base = len(verts)
        for i, c in enumerate(corners):
            verts.append(c)
            norms.append(n)
            uvs.append(uv[i] if n[1] == 0 else (c[0] / (2 * w) + 0.5, c[2] / (2 * w) + 0.5))
        tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]

    def vec_list(vs):
        return "\n".join(" %s;%s" % (";".join("%.6f" % c for c in v), ";" if i + 1 == len(vs) else ",")
                         for i, v in enumerate(vs))

    def tri_list():
        return "\n".join(" 3;%d,%d,%d;%s" % (a, b, c, ";" if i + 1 == len(tris) else ",")
                         for i, (a, b, c) in enumerate(tris))

    text = ("xof 0303txt 0032\n\n"
            "// The yard's crate, as a modeller exports it: one mesh, its normals, texture\n"
            "// coordinates and one material naming the texture.\n"
            "Mesh crate {\n %d;\n%s\n %d;\n%s\n" % (len(verts), vec_list(verts), len(tris), tri_list())
            + " MeshNormals {\n %d;\n%s\n %d;\n%s\n }\n" % (len(norms), vec_list(norms), len(tris), tri_list())
            + " MeshTextureCoords {\n %d;\n%s\n }\n" % (len(uvs), vec_list(uvs))
            + " MeshMaterialList {\n 1;\n %d;\n%s\n" % (len(tris), "\n".join(
                " 0%s" % (";;" if i + 1 == len(tris) else ",") for i in range(len(tris))))
            + "  Material {\n   1.000000;1.000000;1.000000;1.000000;;\n   0.000000;\n"
              "   0.000000;0.000000;0.000000;;\n   0.000000;0.000000;0.000000;;\n"
              "   TextureFilename {\n    \"crate.png\";\n   }\n  }\n }\n}\n")
    with open(path, "w", newline="\n") as f:
        f.write(text)


def write_knock(path):
    # A dull wooden knock: a low thump and a burst of noise, both dying away fast.
    rate, frames = 22050, 22050 * 3 // 10
    noise = random.Random(11)
    samples = []
    for i in range(frames):
        t = i / rate
        thump = math.sin(2 * math.pi * 140 * t) * math.exp(-t * 30)
        crack = noise.uniform(-1, 1) * math.exp(-t * 60)
        samples.append(int(max(-1, min(1, 0.6 * thump + 0.35 * crack)) * 30000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main():
    os.makedirs(HERE, exist_ok=True)
    write_png(os.path.join(HERE, "crate.png"), 64, 64, crate_pixel(64))
    write_png(os.path.join(HERE, "sign.png"), 64, 64, sign_pixel)
    big = crate_pixel(160)
    write_png(os.path.join(HERE, "crates.png"), 256, 256,
              lambda x, y: big(x - 48, y - 48) if 48 <= x < 208 and 48 <= y < 208 else (70, 74, 78))
    write_crate_model(os.path.join(HERE, "crate.x"))
    write_knock(os.path.join(HERE, "knock.wav"))


if __name__ == "__main__":
    main()
