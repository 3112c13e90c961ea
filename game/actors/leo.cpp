// A lion. For now lions stay off the field.
#include "game/actors/leo.h"

void C_Leo::Update() {}

void C_Leo::Draw() {}

void C_Leo::Spawn() {}

void C_Leo::Tick() {}

void C_Leo::DropGrass() {}

int32_t C_Leo::ChooseTarget(int32_t) { return 0; }

void C_Leo::SetVelocity(int32_t) {}
