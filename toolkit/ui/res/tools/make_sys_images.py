#!/usr/bin/env python3
"""Draws the toolkit's built-in skin images (check box, radio box, focus frame, slider thumb,
scroll bar, drop-down button, menu marks) as 32-bit PNG files. Run it again after changing a
picture; the PNG files it writes are kept in the repository."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'img')


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, rgba, cover=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        r, g, b, a = rgba
        a = a * min(cover, 1.0)
        dr, dg, db, da = self.px[y][x]
        oa = a + da * (1 - a / 255.0)
        if oa <= 0:
            return
        mix = lambda s, d: (s * a + d * da * (1 - a / 255.0)) / oa
        self.px[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), oa)

    def rect(self, x0, y0, x1, y1, rgba):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, rgba)

    def frame(self, x0, y0, x1, y1, rgba):
        self.rect(x0, y0, x1, y0 + 1, rgba)
        self.rect(x0, y1 - 1, x1, y1, rgba)
        self.rect(x0, y0, x0 + 1, y1, rgba)
        self.rect(x1 - 1, y0, x1, y1, rgba)

    def disc(self, cx, cy, r, rgba, ring=None):
        """Anti-aliased disc (or ring of the given width) by 4x4 supersampling."""
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                hit = 0
                for sy in range(4):
                    for sx in range(4):
                        d = math.hypot(x + (sx + 0.5) / 4 - cx, y + (sy + 0.5) / 4 - cy)
                        if d <= r and (ring is None or d >= r - ring):
                            hit += 1
                self.put(x, y, rgba, hit / 16.0)

    def line(self, pts, width, rgba):
        """Anti-aliased polyline by distance to segments, 4x4 supersampled."""
        def dist(px, py, a, b):
            ax, ay = a
            bx, by = b
            vx, vy = bx - ax, by - ay
            t = max(0, min(1, ((px - ax) * vx + (py - ay) * vy) / float(vx * vx + vy * vy)))
            return math.hypot(px - ax - t * vx, py - ay - t * vy)
        for y in range(self.h):
            for x in range(self.w):
                hit = 0
                for sy in range(4):
                    for sx in range(4):
                        px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                        if min(dist(px, py, pts[i], pts[i + 1]) for i in range(len(pts) - 1)) <= width / 2.0:
                            hit += 1
                self.put(x, y, rgba, hit / 16.0)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x][3] > 0:
                    self.px[oy + y][ox + x] = other.px[y][x]

    def save(self, name):
        raw = b''
        for row in self.px:
            raw += b'\0' + b''.join(struct.pack('BBBB', *[int(round(c)) for c in p]) for p in row)
        def chunk(tag, data):
            return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
        png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(png)


# State looks: normal, hover, pushed, disabled.
BORDER = [(112, 112, 112, 255), (0, 120, 215, 255), (0, 84, 153, 255), (190, 190, 190, 255)]
FILL = [(255, 255, 255, 255), (229, 241, 251, 255), (204, 228, 247, 255), (244, 244, 244, 255)]
MARK = [(32, 32, 32, 255), (0, 84, 153, 255), (0, 60, 120, 255), (160, 160, 160, 255)]


def checkbox():
    c = Canvas(16 * 8, 16)
    for i in range(8):
        s = i % 4
        cell = Canvas(16, 16)
        cell.rect(1, 1, 15, 15, FILL[s])
        cell.frame(1, 1, 15, 15, BORDER[s])
        if i >= 4:
            cell.line([(4, 8), (7, 11), (12, 5)], 2.0, MARK[s])
        c.blit(cell, i * 16, 0)
    c.save('sys_checkbox.png')


def radio():
    c = Canvas(16 * 8, 16)
    for i in range(8):
        s = i % 4
        cell = Canvas(16, 16)
        cell.disc(8, 8, 7, FILL[s])
        cell.disc(8, 8, 7, BORDER[s], ring=1.2)
        if i >= 4:
            cell.disc(8, 8, 3.5, MARK[s])
        c.blit(cell, i * 16, 0)
    c.save('sys_radio.png')


def focus():
    c = Canvas(8, 8)
    for i in range(8):
        if i % 2 == 0:
            for x, y in ((i, 0), (i, 7), (0, i), (7, i)):
                c.px[y][x] = (64, 64, 64, 255)
    c.save('sys_focus.png')


def slider_thumb():
    c = Canvas(12 * 4, 20)
    for s in range(4):
        cell = Canvas(12, 20)
        cell.rect(1, 1, 11, 19, FILL[s])
        cell.frame(1, 1, 11, 19, BORDER[s])
        c.blit(cell, s * 12, 0)
    c.save('sys_slider_thumb.png')


def scrollbar():
    # Columns: normal, hover, pushed, disabled. Rows (16 px each): arrow up, arrow down, thumb
    # (vertical), rail (vertical), arrow left, arrow right, thumb (horizontal), rail (horizontal),
    # corner.
    c = Canvas(16 * 4, 16 * 9)
    rail = (240, 240, 240, 255)
    thumb = [(205, 205, 205, 255), (166, 166, 166, 255), (96, 96, 96, 255), (230, 230, 230, 255)]
    arrow = [(96, 96, 96, 255), (32, 32, 32, 255), (255, 255, 255, 255), (190, 190, 190, 255)]
    for s in range(4):
        x = s * 16
        for row, pts in ((0, [(4, 10), (8, 6), (12, 10)]), (1, [(4, 6), (8, 10), (12, 6)]),
                         (4, [(10, 4), (6, 8), (10, 12)]), (5, [(6, 4), (10, 8), (6, 12)])):
            cell = Canvas(16, 16)
            cell.rect(0, 0, 16, 16, (96, 96, 96, 255) if s == 2 else rail)
            cell.line(pts, 1.6, arrow[s])
            c.blit(cell, x, row * 16)
        c.rect(x, 3 * 16, x + 16, 4 * 16, rail)
        c.rect(x, 7 * 16, x + 16, 8 * 16, rail)
        c.rect(x + 4, 2 * 16 + 2, x + 12, 3 * 16 - 2, thumb[s])
        c.rect(x + 2, 6 * 16 + 4, x + 14, 7 * 16 - 4, thumb[s])
        c.rect(x, 8 * 16, x + 16, 9 * 16, rail)
    c.save('sys_scrollbar.png')


def dropbtn():
    c = Canvas(16 * 4, 16)
    for s in range(4):
        cell = Canvas(16, 16)
        cell.line([(4, 6), (8, 10), (12, 6)], 1.6, MARK[s])
        c.blit(cell, s * 16, 0)
    c.save('sys_dropbtn.png')


def menu_marks():
    c = Canvas(16, 16)
    c.line([(3, 8), (6.5, 11.5), (13, 4.5)], 2.0, (32, 32, 32, 255))
    c.save('sys_menu_check.png')
    a = Canvas(16, 16)
    a.line([(6, 4), (10, 8), (6, 12)], 1.6, (64, 64, 64, 255))
    a.save('sys_menu_arrow.png')


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    checkbox()
    radio()
    focus()
    slider_thumb()
    scrollbar()
    dropbtn()
    menu_marks()
