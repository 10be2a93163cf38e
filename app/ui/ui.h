// The interface: canvases laid out like a phone-game canvas, widgets as components, pointer
// routing with multi-touch, and a draw list for the render glue. docs/ui.md has the rules.
//
// Coordinates: a canvas works in canvas units with the origin at its bottom-left corner and
// y up (anchors (0,0) bottom left, (1,1) top right). Everything handed to or from the outside
// world (pointer positions, screen rectangles, draw commands) is in window pixels with the
// origin at the top left and y down.
//
// A UI object's position is its RectTransform; of its Transform only the local scale (x, y)
// and the rotation about z are used, so scale tweens work on the Transform as elsewhere.
#pragma once

#include "app/ui/axis_controls.h"
#include "app/ui/button.h"
#include "app/ui/canvas.h"
#include "app/ui/canvas_group.h"
#include "app/ui/direction.h"
#include "app/ui/draw_list.h"
#include "app/ui/enum_names.h"
#include "app/ui/float_event.h"
#include "app/ui/image.h"
#include "app/ui/joystick.h"
#include "app/ui/key_shortcut.h"
#include "app/ui/picture_name.h"
#include "app/ui/pointer.h"
#include "app/ui/rect_mask.h"
#include "app/ui/rect_transform.h"
#include "app/ui/registration.h"
#include "app/ui/scrollbar.h"
#include "app/ui/selectable.h"
#include "app/ui/slider.h"
#include "app/ui/text.h"
#include "app/ui/text_measure.h"
#include "app/ui/ui_system.h"
#include "app/ui/virtual_axis.h"
