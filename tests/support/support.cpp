// Anchors the support library so that it builds before the harness lands.
#include "tests/support/engine_fixture.h"
