#include "ball/robot_face.h"
