# The warning's rings and bands as Chromium draws them: the radar of one
# page and the rate picture of another laid out alone, then looked at where
# their SVG put the rings and the bands.
#   warning_figures.py layout RINGS_PAGE BANDS_PAGE OUT.html
#   warning_figures.py check RINGS_PAGE BANDS_PAGE SCREENSHOT.png  (700x880 at least)
import math, re, subprocess, sys
step, ringsPage, bandsPage, shot = sys.argv[1:5]
def figure(page, mark):
    text = open(page).read()
    found = [m.group(0) for m in re.finditer(r'<svg xmlns="http://www.w3.org/2000/svg"[^>]* width="\d+" height="\d+" viewBox.*?</svg>', text, re.S)
             if mark in m.group(0)]
    assert found, "no picture with %s in %s" % (mark, page)
    return found[0]
radar = figure(ringsPage, 'class="caution-ring"')
rate = figure(bandsPage, 'class="band-')
if step == "layout":
    open(shot, "w").write('<!DOCTYPE html><html><body style="margin:0;background:#fff">'
                          '<div style="position:absolute;left:0;top:0">' + radar + '</div>'
                          '<div style="position:absolute;left:0;top:640px">' + rate + '</div></body></html>')
    sys.exit(0)
width, height = 700, 880
raw = subprocess.run(["convert", shot, "-crop", "%dx%d+0+0" % (width, height), "-depth", "8", "rgb:-"],
                     capture_output=True, check=True).stdout
def at(x, y):
    i = (int(round(y)) * width + int(round(x))) * 3
    return raw[i], raw[i + 1], raw[i + 2]
def near(a, b, tol): return all(abs(p - q) <= tol for p, q in zip(a, b))
def hexrgb(h): return tuple(int(h[i:i + 2], 16) for i in (1, 3, 5))
for ring in ("warning-ring", "caution-ring"):
    m = re.search(r'<circle class="%s" cx="([\d.]+)" cy="([\d.]+)" r="([\d.]+)" fill="none" stroke="(#[0-9a-f]{6})"' % ring, radar)
    assert m, ring + " not in the radar"
    cx, cy, r, colour = float(m.group(1)), float(m.group(2)), float(m.group(3)), hexrgb(m.group(4))
    hits = sum(near(at(cx + r * math.sin(math.radians(k * 5 + 2.5)), cy - r * math.cos(math.radians(k * 5 + 2.5))), colour, 60)
               for k in range(72))
    assert hits > 20, "%s: %d of 72 points round it in its colour" % (ring, hits)
bands = [(float(m.group(1)), float(m.group(2)), float(m.group(3)), m.group(4), float(m.group(5))) for m in
         re.finditer(r'<rect class="band-[a-z]+" x="([\d.]+)" y="([\d.]+)" width="([\d.]+)" height="[\d.]+" '
                     r'fill="(#[0-9a-f]{6})" fill-opacity="([\d.]+)"', rate)]
assert {b[3] for b in bands} >= {"#e0a800", "#d7263d", "#8a3ccf"}, "not every state has a band: %s" % bands
top = 640 + bands[0][1] + 4
under = at(min(b[0] for b in bands) - 20, top)  # the plot before the first band: clear
for x, y, w, colour, opacity in bands:
    if w < 10: continue
    blended = tuple(int(opacity * c + (1 - opacity) * u) for c, u in zip(hexrgb(colour), under))
    seen = [at(c, top) for c in range(int(x) + 2, int(x + w) - 1)]
    assert any(near(got, blended, 16) for got in seen), "band %s at x %.0f: none of %s is %s" % (colour, x, seen[:5], blended)
print("rings and bands drawn")
