// Which face of a robot the ball meets (shared by the push of a moving
// robot and the rebound of a moving ball).
#pragma once
