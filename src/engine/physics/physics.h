#pragma once
// Everything physical: 2D bodies and colliders, queries, the 3D body.
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody2d.h"
