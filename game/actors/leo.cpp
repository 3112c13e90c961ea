// A lion. For now lions stay off the field.
#include "game/actors/leo.h"

void C_Leo::Update() {}

void C_Leo::Draw() {}
