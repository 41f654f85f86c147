#pragma once
// The window layer in one include: forms, controls, drawing, keys, the screen host and the
// environment. See docs/window-kit.md for how a window is written with it.
#include "Control.h"
#include "Controls.h"
#include "Env.h"
#include "Fonts.h"
#include "Form.h"
#include "Host.h"
#include "Keys.h"
#include "Surface.h"
#include "Types.h"
#include "UiSlots.h"
