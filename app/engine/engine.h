// The engine's one public header: scene objects, components, timed sequences, delayed
// calls, time, weak references, random numbers and the log.
#pragma once

#include "app/engine/component.h"
#include "app/engine/log.h"
#include "app/engine/random.h"
#include "app/engine/ref.h"
#include "app/engine/scene_object.h"
#include "app/engine/sequence.h"
#include "app/engine/time.h"
#include "app/engine/transform.h"
#include "app/engine/world.h"
