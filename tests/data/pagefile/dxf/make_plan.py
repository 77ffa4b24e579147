"""Writes a small floor plan with ezdxf: real extents, lines (one of them
dashed), an arc, a circle, a filled trace, a TEXT and a polyline, which the
engine's reader does not draw. With --no-extents the header keeps the
"no extents" values ezdxf writes by default (1e20 and -1e20)."""
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=True)
msp = doc.modelspace()
msp.add_line((100, 50), (300, 50))
msp.add_line((300, 50), (300, 150), dxfattribs={"linetype": "DASHED"})
msp.add_line((300, 150), (100, 150))
msp.add_arc((200, 100), 40, 0, 90)
msp.add_circle((200, 100), 25)
msp.add_trace([(120, 60), (140, 60), (120, 80), (140, 80)])
msp.add_text("ROOM 1", dxfattribs={"insert": (150, 120), "height": 10, "rotation": 30})
msp.add_lwpolyline([(100, 50), (100, 150)])
# Saving writes the extents of the model space into $EXTMIN and $EXTMAX.
if "--no-extents" not in sys.argv[2:]:
    msp.dxf.extmin = (100, 50, 0)
    msp.dxf.extmax = (300, 150, 0)
doc.saveas(sys.argv[1])
