// The loading screen and the heads-up display in the band below the field.
#pragma once

struct ScoreBoard;

// Draws and presents the loading screen: black, with a white line of text.
void ShowLoading();

// Draws the band below the field (score, time left, one heart per life) into the
// back buffer without presenting it.
void DrawHud(const ScoreBoard* scoreBoard);
