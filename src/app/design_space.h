// Design-space helpers: every screen places and scales its nodes through these. They read the
// window size at each use, so nothing goes stale if the window changes.
#pragma once

float DX(float x);
float DY(float y);
float DS(float k);
