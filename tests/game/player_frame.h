// The player's share of a play frame, in the play frame's order: its state step,
// the keys through the key input's controller, the wrap flags, its move and its
// drawing. The record holds only that frame's calls afterwards.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "actors_fixture.h"
#include "game/actors/kobel.h"

class PlayerFrameFixture : public ActorsFixture {
 protected:
  void MakeRound() {
    MakeActors();
    player = actors.player;
    keyInput.controller = player;
  }

  // Runs one frame with the given scan codes held; returns the state step's result.
  int PlayerFrame(const std::vector<int>& held = {}) {
    fake::ClearCalls();
    const int32_t result = player->Tick();
    std::memset(keyInput.keyState, 0, sizeof keyInput.keyState);
    for (int code : held) {
      keyInput.keyState[code] = 1;
    }
    keyInput.controller->ApplyInput(&keyInput);
    UpdateWrapFlags(&wrap);
    player->Update();
    player->Draw();
    return result;
  }

  // The frame's draws, "DrawImage(x,y,image,1)" or "DrawImageMirrored(...)".
  static std::vector<std::string> Draws() {
    return fake::CallStrings({"DrawImage", "DrawImageMirrored"});
  }

  static std::vector<std::string> Sounds() { return fake::CallStrings({"PlaySoundHandle"}); }

  static std::string DrawCall(bool asStored, int x, int y, ImageHandle image) {
    return std::string(asStored ? "DrawImage(" : "DrawImageMirrored(") + std::to_string(x) + "," +
           std::to_string(y) + "," + std::to_string(image) + ",1)";
  }

  C_Kobel* player = nullptr;
  KeyInput keyInput{};
};
