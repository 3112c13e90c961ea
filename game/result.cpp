// The result scene: the round's total, then an animation of 402 frames in which the
// rows of score, time, lives and total come into a black band one after another
// (with the cleared round's picture and runners below), the result music looping;
// then a wait for a new press.
#include "game/result.h"

#include "game/screen.h"
#include "platform/platform.h"

namespace {
constexpr int kStepWaitMs = 10;
constexpr int kEndPauseMs = 500;

// The black band over the middle of the screen that the rows are written into.
constexpr int32_t kBandTop = 100;
constexpr int32_t kBandBottom = 340;

// The frame number i above which each row is drawn.
constexpr int32_t kScoreRowAfter = 50;
constexpr int32_t kTimeRowAfter = 100;
constexpr int32_t kLivesRowAfter = 150;
constexpr int32_t kLifeRowAfter = 250;
constexpr int32_t kTotalRowAfter = 350;
constexpr int32_t kPromptAfter = 400;

// The runners along the bottom after a cleared round: they start at j = -150 and
// move kRunStep a frame; at frame kRunnersStopAt (j = 450) the player and the female
// stop, while the lion runs on until j has passed kRunEndAfter.
constexpr int32_t kRunStart = -150;
constexpr int32_t kRunStep = 2;
constexpr int32_t kRunEndAfter = 650;
constexpr int32_t kRunnersStopAt = 300;
constexpr int32_t kRunnersY = 400;
constexpr int32_t kRunnersGap = 100;
constexpr int32_t kStoppedPlayerX = 450;
constexpr int32_t kStoppedFemaleX = 350;

constexpr int32_t kHeartSpacing = 32;
}  // namespace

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
  ResultScreen* r = resultScreen;

  // The total. The formula depends on lives and remaining alone, never on the kind.
  // With both at 0 or above it comes to score + 5000 + 500 lives + 10 elapsed (the
  // time left lowers it); otherwise to score + 10 elapsed. Only then is a negative
  // remaining (a round lost by time) shown as 0.
  r->kind = resultKind;
  r->score = r->scoreBoard->score;
  r->remaining = kRoundTimeUnits - r->scoreBoard->elapsed;
  r->lives = r->scoreBoard->lives;
  if (r->lives >= 0 && r->remaining >= 0) {
    r->total = r->score + 10 * ((r->lives + 12) * 50 - r->remaining);
  } else {
    r->total = r->score + 10 * (100 - r->remaining);
    if (r->remaining < 0) {
      r->remaining = 0;
    }
  }

  // The animation: frame i from 0, runner position j from kRunStart. Input is not
  // looked at; only the window's closing ends it early.
  const bool cleared = r->kind == ResultKind::Cleared;
  int32_t i = 0;
  int32_t j = kRunStart;
  for (;;) {
    // 1. The music of the kind, started again from its beginning whenever it is
    // found not playing. A music that failed to load answers -1 and stays silent.
    const SoundHandle music = cleared ? r->resultMusic[0] : r->resultMusic[1];
    if (IsSoundPlaying(music) == 0) {
      PlaySoundHandle(music, PlayLooping, 1);
    }
    // 2. The background and the black band.
    ClearDrawTarget();
    DrawImage(0, 0, r->backImage, 0);
    DrawRectangle(0, kBandTop, kScreenWidth, kBandBottom, r->black, 1);
    // 3. After a cleared round: the picture, and the lion, the player and the female
    // running right, 100 pixels apart; from frame 300 the player turns to the female.
    if (cleared) {
      DrawImage(0, 0, r->congImage, 1);
      DrawImageMirrored(j + kRunnersGap, kRunnersY, r->leoDImage, 1);
      if (i < kRunnersStopAt) {
        DrawImageMirrored(j, kRunnersY, r->kobelImage, 1);
        DrawImageMirrored(j - kRunnersGap, kRunnersY, r->mesuImage, 1);
      } else {
        DrawImage(kStoppedPlayerX, kRunnersY, r->kobelImage, 1);
        DrawImageMirrored(kStoppedFemaleX, kRunnersY, r->mesuImage, 1);
      }
    }
    // 4. The rows, each from the frame after its threshold: picture first, then the
    // texts from left to right.
    if (i > kScoreRowAfter) {
      DrawImage(50, 110, r->grassImage, 1);
      DrawFormattedText(100, 120, r->white, "しあわせ　%d", r->score);  // full-width space
    }
    if (i > kTimeRowAfter) {
      DrawImage(100, 150, r->kobelImage, 1);
      DrawFormattedText(150, 160, r->white, "じゅみょう");
      if (r->remaining != 0) {
        DrawFormattedText(250, 160, r->white, "%d", r->remaining);
      } else {
        DrawFormattedText(250, 160, r->white, "おんなのこの おしりばかりみてた");
      }
    }
    if (i > kLivesRowAfter) {
      DrawImage(150, 190, r->leoImage, 1);
      DrawFormattedText(200, 200, r->white, "たいりょく");
      if (r->lives == 0) {
        DrawFormattedText(300, 200, r->white, "ひんしのじゅうしょう");
      } else if (r->lives < 0) {
        DrawFormattedText(300, 200, r->white, "らいおんたちに もてあそばれた");
      } else {
        for (int32_t k = 0; k < r->lives; ++k) {
          DrawImage(300 + kHeartSpacing * k, 195, r->heartImage, 1);
        }
      }
    }
    if (i > kLifeRowAfter) {
      DrawImage(100, 250, r->mesuImage, 1);
      DrawFormattedText(150, 260, r->white, "じんせいのすばらしさ");
    }
    if (i > kTotalRowAfter) {
      DrawFormattedText(360, 260, r->white, "%dくらいすばらしかった", r->total);
    }
    // Below the band, on the background: the one text in black.
    if (i > kPromptAfter) {
      DrawFormattedText(10, 400, r->black, "なにかキーをおすとタイトルにもどるよ");
    }
    // 5. to 9. The frame shown; the last one (i = 401, j = 652) stays on view while
    // the scene waits, and no message is handled after it.
    PresentBackBuffer();
    if (j > kRunEndAfter) {
      break;
    }
    if (ProcessMessage() == -1) {
      return 1;  // the music plays on until the library shuts down
    }
    WaitMilliseconds(kStepWaitMs);
    ++i;
    j += kRunStep;
  }

  // The end: an input held since play must be let go and pressed anew. A closed
  // window ends the wait and the pause at once.
  WaitForAnyInput();
  if (IsSoundPlaying(r->resultMusic[0]) == 1) {
    StopSoundHandle(r->resultMusic[0]);
  } else if (IsSoundPlaying(r->resultMusic[1]) == 1) {
    StopSoundHandle(r->resultMusic[1]);
  }
  WaitMilliseconds(kEndPauseMs);
  return 0;
}
