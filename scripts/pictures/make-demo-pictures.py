#!/usr/bin/env python3
"""Draws the test shop's demo pictures from the icon set, as scripts/pictures/demo-pictures.json
(written by scripts/make-demo-catalogue.py) lists them: each goods picture an icon on a soft
colour field, in one of four colourings with aspect ratios from 3:4 to 4:3 so that waterfall
and list layouts vary, and wide 2:1 banners with a title, a line and three icons. The JPEGs
are committed; run this again only after the catalogue script changed the list:

    python3 scripts/pictures/make-demo-pictures.py [server/demo]

Pictures under images/goods and images/banners that the list no longer names are removed.
Needs rsvg-convert (librsvg2-bin), pngtopnm (netpbm) and cjpeg (libjpeg-turbo-progs).
"""

import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PLAN = os.path.join(HERE, "demo-pictures.json")
# width x height of a goods picture, long side 600 px
SIZES = [(450, 600), (480, 600), (540, 600), (600, 600), (600, 540), (600, 480), (600, 450)]


def icon_folder():
    package = subprocess.check_output([os.path.join(HERE, "icon-set.sh")], text=True).strip()
    return os.path.join(package, "icons", "outline")


def icon_body(folder, name):
    """The drawing elements of an outline icon, without its svg wrapper and invisible frame."""
    text = open(os.path.join(folder, name + ".svg"), encoding="utf-8").read()
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    return re.sub(r'<path stroke="none"[^>]*/>', "", inner).strip()


def goods_svg(folder, entry):
    icon, variant, index = entry["Icon"], entry["Variant"], entry["IconIndex"]
    w, h = SIZES[(index * 3 + variant * 2) % len(SIZES)]
    # Each icon has its own hue; its colourings are a quarter of the wheel apart, so
    # neighbouring goods of one kind differ at a glance.
    hue = (index * 47 + variant * 90) % 360
    short = min(w, h)
    size = short * 11 // 20
    x, y = (w - size) // 2, (h - size) // 2 - short // 20
    light, tilt = [(93, "1"), (96, "0"), (90, "1"), (94, "0")][variant % 4]
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">
  <defs>
    <linearGradient id="field" x1="0" y1="0" x2="{tilt}" y2="1">
      <stop offset="0" stop-color="hsl({hue}, 55%, {light}%)"/>
      <stop offset="1" stop-color="hsl({(hue + 25) % 360}, 45%, {light - 9}%)"/>
    </linearGradient>
    <radialGradient id="glow">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect width="{w}" height="{h}" fill="url(#field)"/>
  <circle cx="{w // 2}" cy="{h // 2 - short // 20}" r="{short * 2 // 5}" fill="url(#glow)"/>
  <ellipse cx="{w // 2}" cy="{y + size + short // 14}" rx="{size * 2 // 5}" ry="{short // 40}"
           fill="hsl({hue}, 30%, 40%)" fill-opacity="0.18"/>
  <g transform="translate({x} {y}) scale({size / 24:.4f})" fill="none"
     stroke="hsl({hue}, 38%, 36%)" stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round">
{icon_body(folder, icon)}
  </g>
</svg>
"""


def banner_svg(folder, entry):
    hue, title = entry["Hue"], entry["Title"]
    icons = ""
    for n, icon in enumerate(entry["Icons"]):
        s = 140 if n == 1 else 96
        x = [420, 516, 656][n]
        y = 100 if n == 1 else 144
        icons += f'<g transform="translate({x} {y}) scale({s / 24:.4f})">{icon_body(folder, icon)}</g>'
    title_size = min(64, 360 // max(len(title), 1))
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="750" height="375" viewBox="0 0 750 375">
  <defs>
    <linearGradient id="field" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="hsl({hue}, 70%, 62%)"/>
      <stop offset="1" stop-color="hsl({(hue + 30) % 360}, 65%, 50%)"/>
    </linearGradient>
  </defs>
  <rect width="750" height="375" fill="url(#field)"/>
  <circle cx="640" cy="60" r="170" fill="#ffffff" fill-opacity="0.10"/>
  <circle cx="90" cy="350" r="120" fill="#ffffff" fill-opacity="0.08"/>
  <text x="56" y="175" font-family="Noto Sans CJK SC" font-weight="bold" font-size="{title_size}" fill="#ffffff">{title}</text>
  <text x="58" y="232" font-family="Noto Sans CJK SC" font-size="26" fill="#ffffff" fill-opacity="0.9">{entry["Line"]}</text>
  <rect x="58" y="262" width="136" height="44" rx="22" fill="#ffffff"/>
  <text x="126" y="292" text-anchor="middle" font-family="Noto Sans CJK SC" font-size="22" fill="hsl({hue}, 60%, 42%)">立即抢购</text>
  <g fill="none" stroke="#ffffff" stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round">{icons}</g>
</svg>
"""


def to_jpeg(svg, out, work):
    source = os.path.join(work, "picture.svg")
    with open(source, "w", encoding="utf-8") as f:
        f.write(svg)
    png = subprocess.run(["rsvg-convert", source], check=True, capture_output=True).stdout
    pnm = subprocess.run(["pngtopnm"], input=png, check=True, capture_output=True).stdout
    with open(out, "wb") as f:
        subprocess.run(["cjpeg", "-quality", "80", "-optimize"], input=pnm, check=True, stdout=f)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "server", "demo")
    plan = json.load(open(PLAN, encoding="utf-8"))
    folder = icon_folder()
    wanted = set()
    with tempfile.TemporaryDirectory() as work:
        for entry in plan["Goods"]:
            out = os.path.join(root, entry["File"].lstrip("/"))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            to_jpeg(goods_svg(folder, entry), out, work)
            wanted.add(os.path.abspath(out))
        for entry in plan["Banners"]:
            out = os.path.join(root, entry["File"].lstrip("/"))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            to_jpeg(banner_svg(folder, entry), out, work)
            wanted.add(os.path.abspath(out))
    for sub in ("goods", "banners"):
        path = os.path.join(root, "images", sub)
        for name in os.listdir(path):
            if os.path.abspath(os.path.join(path, name)) not in wanted:
                os.remove(os.path.join(path, name))
    print("Drew %d goods pictures and %d banners under %s" % (len(plan["Goods"]), len(plan["Banners"]), root))


if __name__ == "__main__":
    main()
