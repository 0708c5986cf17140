#pragma once
// The screen-space interface in one include, for scene code.

#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphic.h"
#include "platform/input_field.h"
#include "platform/interface_system.h"
#include "platform/pointer_events.h"
#include "platform/ui_rect.h"
