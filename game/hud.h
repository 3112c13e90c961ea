// The loading screen and the heads-up display in the band below the field.
#pragma once

struct ScoreBoard;

void ShowLoading();
void DrawHud(const ScoreBoard* scoreBoard);
