// The result scene. For now it ends at once and the game goes back to the title.
#include "game/result.h"

#include "platform/platform.h"

void InitResult(ResultScreen* resultScreen, const ImageTable* imageTable, ScoreBoard* scoreBoard,
                const SoundList* soundList) {
  resultScreen->scoreBoard = scoreBoard;
  resultScreen->backImage = imageTable->image[kBackImage];
  resultScreen->grassImage = imageTable->image[kGrassImage];
  resultScreen->kobelImage = imageTable->image[kKobelImage];
  resultScreen->leoImage = imageTable->image[kLeoImage];
  resultScreen->leoDImage = imageTable->image[kLeoDImage];
  resultScreen->mesuImage = imageTable->image[kMesuImage];
  resultScreen->heartImage = imageTable->image[kHeartImage];
  resultScreen->congImage = imageTable->image[kCongImage];
  resultScreen->resultMusic.push_back((*soundList)[kResultClearedMusic]);
  resultScreen->resultMusic.push_back((*soundList)[kResultFailedMusic]);
  resultScreen->white = MakeColor(255, 255, 255);
  resultScreen->black = MakeColor(0, 0, 0);
  resultScreen->kind = ResultKind::Failed;
}

int RunResult(ResultScreen* resultScreen, ResultKind resultKind) {
  resultScreen->kind = resultKind;
  return 0;
}
