// Start-up, the scene loop, the play frame and shut-down of the game record.
#include "game/game.h"

#include "game/actor_set.h"
#include "game/actors/acter.h"
#include "game/hud.h"
#include "game/result.h"
#include "game/rules.h"
#include "game/title.h"
#include "platform/platform.h"

int32_t frameCount = 0;
int32_t lastClock = 0;

void ResetScoreBoard(ScoreBoard* scoreBoard, const ImageTable* imageTable) {
  scoreBoard->score = 0;
  scoreBoard->lives = kStartLives;
  scoreBoard->elapsed = 0;
  scoreBoard->textColor = MakeColor(255, 255, 255);
  scoreBoard->heartImage = imageTable->image[kHeartImage];
}

void InitGame(Game* game) {
  ShowLoading();

  game->keyInput = new KeyInput();
  game->imageTable = new ImageTable();
  game->actorSet = new ActorSet();
  game->wrapList = new WrapList();
  game->scoreBoard = new ScoreBoard();
  game->soundList = new SoundList();
  game->resultScreen = new ResultScreen();
  game->titleScreen = nullptr;

  LoadImages(game->imageTable);
  LoadSounds(game->soundList);
  ResetScoreBoard(game->scoreBoard, game->imageTable);
  CreateActors(game->actorSet, game->imageTable, game->soundList, game->scoreBoard);
  game->keyInput->controller = game->actorSet->player;
  InitWrapList(game->wrapList, game->actorSet, game->imageTable);
  InitResult(game->resultScreen, game->imageTable, game->scoreBoard, game->soundList);
  game->resultKind = ResultKind::Failed;
  game->scene = Scene::Title;
}

void RunPlayFrame(Game* game) {
  // 1. Time tick: a time unit is 61 play frames.
  ++frameCount;
  if (frameCount > kFramesPerTimeUnit - 1) {
    ++game->scoreBoard->elapsed;
    frameCount = 0;
  }
  // 2. Time-up test, before the rules step.
  const bool timeUp = game->scoreBoard->elapsed > kRoundTimeUnits;
  // 3. Rules step: acts on the touches found in the previous frame.
  const RoundOutcome outcome = StepRules(game->actorSet);
  // 4. Outcome; a won round wins over a time-up. The frame still runs to its end.
  if (outcome != RoundOutcome::RoundGoesOn || timeUp) {
    game->scene = Scene::Result;
  }
  if (outcome == RoundOutcome::RoundFailed || timeUp) {
    game->resultKind = ResultKind::Failed;
  }
  if (outcome == RoundOutcome::RoundCleared) {
    game->resultKind = ResultKind::Cleared;
  }
  // 5. and 6. The keys, handed to the current player.
  ReadKeyboardState(game->keyInput->keyState);
  game->keyInput->controller->ApplyInput(game->keyInput);
  // 7. Wrap flags from the positions before this frame's moves.
  UpdateWrapFlags(game->wrapList);
  // 8. Moves, then the touch tests; a touch is acted on next frame.
  UpdateActors(game->actorSet);
  // 9. to 13. The picture: background, actors in update order, the band.
  ClearDrawTarget();
  DrawImage(0, 0, game->wrapList->background, 0);
  ActorSet* actors = game->actorSet;
  actors->player->Draw();
  actors->female->Draw();
  for (C_Leo* lion : actors->lions) {
    lion->Draw();
  }
  for (C_Grass* grass : actors->grass) {
    grass->Draw();
  }
  DrawHud(game->scoreBoard);
  PresentBackBuffer();
  // 14. Pacing: stretch the frame to 16 ms after the previous one; a slow frame is
  // not made up later. Unsigned subtraction keeps it right across the clock's wrap.
  const int32_t now = GetClockMilliseconds();
  const int32_t spent =
      static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastClock));
  const int32_t wait = static_cast<int32_t>(static_cast<uint32_t>(kFrameMilliseconds) -
                                            static_cast<uint32_t>(spent));
  if (wait > 0) {
    Sleep(wait);
  }
  lastClock = GetClockMilliseconds();
}

void RunGame(Game* game) {
  game->scene = Scene::Title;
  for (;;) {
    if (game->scene == Scene::Title) {
      game->titleScreen = new TitleScreen();
      InitTitle(game->titleScreen, game->imageTable, game->soundList);
      RunTitle(game->titleScreen);
      game->scene = Scene::Play;
      delete game->titleScreen;
      game->titleScreen = nullptr;
      PlaySoundHandle((*game->soundList)[kPlayMusic], PlayLooping, 1);
    }
    if (game->scene == Scene::Play) {
      RunPlayFrame(game);
    }
    if (game->scene == Scene::Result) {
      StopSoundHandle((*game->soundList)[kPlayMusic]);
      RunResult(game->resultScreen, game->resultKind);
      ResetScoreBoard(game->scoreBoard, game->imageTable);
      DeleteActors(game->actorSet);
      CreateActors(game->actorSet, game->imageTable, game->soundList, game->scoreBoard);
      game->keyInput->controller = game->actorSet->player;
      InitWrapList(game->wrapList, game->actorSet, game->imageTable);
      game->scene = Scene::Title;
    }
    if (ProcessMessage() == -1) {
      return;
    }
  }
}

void FreeGame(Game* game) {
  delete game->imageTable;
  delete game->soundList;
  DeleteActors(game->actorSet);
  delete game->actorSet;
  delete game->keyInput;
  delete game->wrapList;
  delete game->scoreBoard;
  delete game->resultScreen;
}
