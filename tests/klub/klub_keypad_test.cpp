// The safety device's keypad: the mode key, the white latch, the entries from key presses to the
// stored values, the service commands and the texts of the display line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/klub/klub_fixture.h"

namespace {

using klubtest::Cp;

class KlubKeypad : public klubtest::KlubFixture {};

TEST_F(KlubKeypad, ModeKeyOnlyAtStandstillAndNotUnderRedOrRedYellow) {
  struct Case {
    float speed;
    std::uint16_t lamp;
    std::int8_t before, after;
  };
  // The size of the speed counts, and 1.0 is already moving. Lamps 2 and 3, red and red-yellow,
  // refuse the change even at rest, so before and after agree in those rows.
  const std::vector<Case> cases = {
      {0, 5, 0, 1},    {0.9f, 4, 1, 0}, {-0.5f, 1, 0, 1},  // reversing slowly still counts as standstill
      {1.0f, 5, 0, 0}, {-3, 5, 1, 1},   {0, 2, 0, 0},     {0, 3, 1, 1},
      {0, 5, 4, 0},    {20, 5, 3, 0},  // a start-up value above 1 becomes train mode on the first release
  };
  for (const Case& c : cases) {
    Wheelsets[1].WheelSpeedKmh = c.speed;
    CabSignalLamp = c.lamp;
    KlubDisplayMode = c.before;
    Press(KlubKeyMode);
    EXPECT_EQ(KlubDisplayMode, c.after) << c.speed << " " << c.lamp << " " << int(c.before);
    // A refused press is used up as well, so it cannot act later when the train stops.
    EXPECT_EQ(KlubButtons[KlubKeyMode].Pressed, 0);
  }
}

TEST_F(KlubKeypad, KeysActOnlyOnceTheMouseButtonIsReleased) {
  // While the mouse button is held the press stays pending in Pressed. The pass after the release
  // acts and clears it, and one more pass must not toggle the mode back.
  engine_.SetResult("IsLeftMouseButtonPressed", std::uint8_t{1});
  Press(KlubKeyMode);
  EXPECT_EQ(KlubDisplayMode, 0);
  EXPECT_EQ(KlubButtons[KlubKeyMode].Pressed, 1);
  engine_.SetResult("IsLeftMouseButtonPressed", std::uint8_t{0});
  ProcessKlubKeypad();
  EXPECT_EQ(KlubDisplayMode, 1);
  ProcessKlubKeypad();  // acted once
  EXPECT_EQ(KlubDisplayMode, 1);
}

TEST_F(KlubKeypad, ShuntingModeAndForcedWhiteHoldTheWhiteLampEveryPass) {
  KlubDisplayMode = 1;
  CabSignalCode = 3;
  ProcessKlubKeypad();
  EXPECT_EQ(CabSignalCode, 0);
  EXPECT_EQ(CabSignalWhiteLatch, 1);
  KlubDisplayMode = 0;
  KlubForcedWhite = 1;
  CabSignalCode = 2;
  // Cleared by hand so that the latch seen below comes from the forced white and not from the
  // shunting mode before it.
  CabSignalWhiteLatch = 0;
  ProcessKlubKeypad();
  EXPECT_EQ(CabSignalCode, 0);
  EXPECT_EQ(CabSignalWhiteLatch, 1);
  KlubForcedWhite = 0;
  CabSignalCode = 2;
  ProcessKlubKeypad();
  EXPECT_EQ(CabSignalCode, 2);
}

TEST_F(KlubKeypad, WhiteKeyWithBothVigilanceButtonsSetsTheLatchUnderRed) {
  CabSignalLamp = 2;
  engine_.SetResult("IsLeftMouseButtonPressed", std::uint8_t{1});  // acts while still held
  // Unlike a refused mode key, this press waits: it stays pending over the refused pass, and the
  // second button completes it without a new press.
  VigilanceButton1 = 1;
  Press(KlubKeyWhite);  // one button only: pending
  EXPECT_EQ(CabSignalWhiteLatch, 0);
  EXPECT_EQ(KlubButtons[KlubKeyWhite].Pressed, 1);
  VigilanceButton2 = 1;
  ProcessKlubKeypad();
  EXPECT_EQ(CabSignalWhiteLatch, 1);
  EXPECT_EQ(KlubButtons[KlubKeyWhite].Pressed, 0);
}

TEST_F(KlubKeypad, WhiteKeyClearsTheLatchUnderRedYellowOnlyBelow20AtStandstill) {
  VigilanceButton1 = VigilanceButton2 = 1;
  CabSignalLamp = 3;
  CabSignalWhiteLatch = 1;
  // Each refusal leaves a condition unmet: first the limit, as 20 is not below 20, then the speed
  // of 1.5. The single press survives both and acts once all conditions hold.
  KlubPermittedSpeed = 20;
  Press(KlubKeyWhite);
  EXPECT_EQ(CabSignalWhiteLatch, 1);  // pending
  KlubPermittedSpeed = 19;
  Wheelsets[1].WheelSpeedKmh = 1.5f;
  ProcessKlubKeypad();
  EXPECT_EQ(CabSignalWhiteLatch, 1);  // still pending: moving
  Wheelsets[1].WheelSpeedKmh = 0;
  ProcessKlubKeypad();
  EXPECT_EQ(CabSignalWhiteLatch, 0);
  EXPECT_EQ(KlubButtons[KlubKeyWhite].Pressed, 0);
}

TEST_F(KlubKeypad, FrequencyAndBrightnessCycle) {
  std::vector<int> frequencies, brightness;
  // Brightness starts at 255 and goes up by 64, wrapping at 256: 255 + 64 = 319 gives 63.
  // Frequency cycles through 25, 50 and 75, and a value off that list, such as -10, goes to 25.
  for (int i = 0; i < 4; ++i) {
    Press(KlubKeyFrequency);
    frequencies.push_back(AlsnFrequency);
    Press(KlubKeyBrightness);
    brightness.push_back(KlubBrightness);
  }
  EXPECT_EQ(frequencies, (std::vector<int>{50, 75, 25, 50}));
  EXPECT_EQ(brightness, (std::vector<int>{63, 127, 191, 255}));
  AlsnFrequency = -10;
  Press(KlubKeyFrequency);
  EXPECT_EQ(AlsnFrequency, 25);
}

TEST_F(KlubKeypad, TrainDataEntryStoresTheTrainLength) {
  Press(KlubKeyTrainData);
  EXPECT_EQ(KlubEntryStep, 10);
  EXPECT_EQ(KlubPromptText, Cp("номер машиниста"));
  Type("1234");
  EXPECT_EQ(KlubEntryText, "1234");
  Enter();
  EXPECT_EQ(KlubEntryText, "");
  // Two entries pass steps 11 and 12. Step 13 takes the wagon count at 24 a wagon, 7 x 24 = 168,
  // and the mass entered at step 14 must not disturb that length.
  Enter("2001");
  Enter("96");
  EXPECT_EQ(KlubEntryStep, 13);
  // Enter has already advanced the step; one more pass brings the prompt that belongs to it.
  ProcessKlubKeypad();
  EXPECT_EQ(KlubPromptText, Cp("количество вагонов"));
  Enter("7");
  EXPECT_EQ(KlubTrainLength, 168);
  EXPECT_EQ(KlubEntryStep, 14);
  ProcessKlubKeypad();
  EXPECT_EQ(KlubPromptText, Cp("масса поезда"));
  Enter("5000");
  EXPECT_EQ(KlubEntryStep, 0);
  EXPECT_EQ(KlubPromptText, "");
  EXPECT_EQ(KlubTrainLength, 168);
}

TEST_F(KlubKeypad, EnteredValuesKeepTheLowBitsOfTheirField) {
  // Starts directly at the wagon count. 2399976 leaves 40680 in 16 bits, which reads as -24856
  // when signed; the track number keeps 8 bits, so 258 leaves 2.
  KlubEntryStep = 13;
  Enter("99999");  // 24 x 99999 = 2399976 keeps its low 16 bits
  EXPECT_EQ(KlubTrainLength, static_cast<std::int16_t>(2399976 % 65536 - 65536));
  Press(KlubKeyTrackData);
  Enter("258");
  EXPECT_EQ(KlubTrackNumber, 2);
}

TEST_F(KlubKeypad, EnterAtRestWalksSilentlyToTheDriverNumber) {
  // Steps 1 to 9 have no prompt; the tenth Enter arrives where the train data key starts.
  for (int i = 0; i < 9; ++i) {
    Press(KlubKeyEnter);
    EXPECT_EQ(KlubEntryStep, i + 1);
    ProcessKlubKeypad();
    EXPECT_EQ(KlubPromptText, "");
  }
  Press(KlubKeyEnter);
  ProcessKlubKeypad();
  EXPECT_EQ(KlubEntryStep, 10);
  EXPECT_EQ(KlubPromptText, Cp("номер машиниста"));
}

TEST_F(KlubKeypad, TrackDataEntryAndItsValidity) {
  struct Case {
    std::string track, sign;
    std::uint8_t number, state, valid;
  };
  const std::vector<Case> cases = {
      {"1", "1", 1, 1, 1}, {"2", "1", 2, 1, 1},  {"2", "0", 2, 0, 0},
      {"3", "1", 3, 1, 0}, {"0", "", 0, 255, 0},  // track 0 ends the entry at once; the sign stays not entered
  };
  for (const Case& c : cases) {
    // No row expects 7, so a matching state must have been written by the entry itself. The rows
    // accept only track 1 or 2 with sign 1 as valid: track 3 fails despite its sign, and track 2
    // fails with sign 0.
    KlubEntryState = 7;
    Press(KlubKeyTrackData);
    EXPECT_EQ(KlubPromptText, Cp("номер пути"));
    Enter(c.track);
    if (c.number != 0) {
      EXPECT_EQ(KlubEntryStep, 21);
      ProcessKlubKeypad();
      EXPECT_EQ(KlubPromptText, Cp("признак прав."));
      Enter(c.sign);
    }
    EXPECT_EQ(KlubEntryStep, 0) << c.track;
    EXPECT_EQ(KlubTrackNumber, c.number) << c.track;
    EXPECT_EQ(KlubEntryState, c.state) << c.track;
    EXPECT_EQ(KlubTrackDataValid, c.valid) << c.track;
  }
}

TEST_F(KlubKeypad, DigitsOnlyInAnEntryAtMostFiveAndClearEmpties) {
  // With no entry open, digits are dropped. Within one, the sixth digit is ignored, and the clear
  // key empties the text but keeps step 30 open.
  Type("12");
  EXPECT_EQ(KlubEntryText, "");
  Press(KlubKeyCommand);
  Type("123456");
  EXPECT_EQ(KlubEntryText, "12345");
  Press(KlubKeyClear);
  EXPECT_EQ(KlubEntryText, "");
  EXPECT_EQ(KlubEntryStep, 30);
  Type("9");
  Press(KlubKeyTrainData);  // a new entry starts empty
  EXPECT_EQ(KlubEntryText, "");
  EXPECT_EQ(KlubEntryStep, 10);
}

TEST_F(KlubKeypad, CommandsAndTheirMessages) {
  struct Case {
    std::string command;
    std::string message;  // UTF-8
    std::uint8_t cylinder, pascal;
  };
  const std::vector<Case> cases = {
      {"81", "Давление ТЦ", 1, 0},
      {"80", "Давление ТМ", 0, 0},
      {"122", "давление в Паск", 0, 1},
      {"123", "давление в КгС/см", 0, 0},
      {"45", "Кабина 1", 0, 0},
      {"46", "Рестарт 1", 0, 0},
      {"777", "", 0, 0},
      {"0081", "", 0, 0},  // compared as exact texts
  };
  for (const Case& c : cases) {
    // Emptied for each row so that a row expecting no message cannot see the previous one. The two
    // flags do carry over, so row order matters: 80 undoes 81 and 123 undoes 122.
    KlubMessage.Clear();
    Command(c.command);
    EXPECT_EQ(KlubEntryStep, 0) << c.command;
    EXPECT_EQ(KlubMessage.Get(), Cp(c.message.c_str())) << c.command;
    EXPECT_EQ(KlubShowCylinderPressure, c.cylinder) << c.command;
    EXPECT_EQ(KlubPressureInPascal, c.pascal) << c.command;
    ProcessKlubKeypad();
    EXPECT_EQ(KlubPromptText, Cp(c.message.c_str())) << c.command;  // the message stands in for the prompt
  }
}

TEST_F(KlubKeypad, CommandTwoStepsTheBrightnessAtTheNextPass) {
  Command("2");
  EXPECT_EQ(KlubBrightness, 255);
  // The command does not change the brightness itself: it presses the brightness key, and the next
  // pass acts on that.
  EXPECT_EQ(KlubButtons[KlubKeyBrightness].Pressed, 1);
  ProcessKlubKeypad();
  EXPECT_EQ(KlubBrightness, 63);
}

TEST_F(KlubKeypad, CommandFourHoldsTheTimeUntilTheTrainMoves) {
  Hour = 9;
  Minute = 5;
  ClockSecond = 7;
  Command("4");
  EXPECT_EQ(KlubMessage.Get(), "9:5:7");
  EXPECT_EQ(KlubClockHold, 1);
  ClockSecond = 10;
  ProcessKlubKeypad();
  EXPECT_EQ(KlubPromptText, "9:5:7");  // held over the tenth second
  // The first pass after moving off drops the hold; the second, with the clock still at second 10,
  // clears the message.
  SpeedKmh = 2.5;
  ProcessKlubKeypad();
  EXPECT_EQ(KlubClockHold, 0);
  ProcessKlubKeypad();
  EXPECT_EQ(KlubMessage.Get(), "");
  EXPECT_EQ(KlubPromptText, "");
}

TEST_F(KlubKeypad, MessagesExpireAtTheTenthSecond) {
  KlubMessage.Set(Cp("Срыв КОН"));
  // A message goes when the seconds are a multiple of ten: 9 keeps it, 20 clears it. The fixture
  // starts at second 1 so that messages in other tests last.
  ClockSecond = 9;
  ProcessKlubKeypad();
  EXPECT_EQ(KlubPromptText, Cp("Срыв КОН"));
  ClockSecond = 20;
  ProcessKlubKeypad();
  EXPECT_EQ(KlubMessage.Get(), "");
  EXPECT_EQ(KlubPromptText, "");
}

TEST_F(KlubKeypad, WhiteSpeedCommands) {
  // 799 forces white at once and then asks for the speed in step 31. 809 sets only the enabling
  // flag and goes to the same step. 800 clears both flags and puts the speed back to 40.
  Command("799");
  EXPECT_EQ(KlubForcedWhite, 1);
  EXPECT_EQ(KlubEntryStep, 31);
  ProcessKlubKeypad();
  EXPECT_EQ(KlubPromptText, Cp("Скорость на белый"));
  Enter("55");
  EXPECT_EQ(KlubWhiteSpeed, 55);
  EXPECT_EQ(KlubEntryStep, 0);

  Command("800");
  EXPECT_EQ(KlubForcedWhite, 0);
  EXPECT_EQ(KlubWhiteSpeedEnabled, 0);
  EXPECT_EQ(KlubWhiteSpeed, 40);
  EXPECT_EQ(KlubEntryStep, 0);

  Command("809");
  EXPECT_EQ(KlubWhiteSpeedEnabled, 1);
  EXPECT_EQ(KlubForcedWhite, 0);
  EXPECT_EQ(KlubEntryStep, 31);
  Enter("25");
  EXPECT_EQ(KlubWhiteSpeed, 25);

  // Without a white flag step 31 is never reached and stores nothing.
  Command("800");
  KlubEntryStep = 31;
  Enter("70");
  EXPECT_EQ(KlubWhiteSpeed, 40);
  EXPECT_EQ(KlubEntryStep, 0);
}

TEST_F(KlubKeypad, AtRestWithTrackDataTheLineShowsTheNextTarget) {
  NextTargetText = Cp("СВЕТОФОР");
  NextSignalTitle = "Ч2";
  NextSignalDistance = 850;
  ProcessKlubKeypad();
  EXPECT_EQ(KlubDistanceText, "");  // no track data
  KlubTrackNumber = 1;
  KlubEntryState = 1;
  ProcessKlubKeypad();
  EXPECT_EQ(KlubDistanceText, "850");
  EXPECT_EQ(KlubPromptText, Cp("СВЕТОФОР"));
  EXPECT_EQ(KlubEntryText, "Ч2");
  // A message takes the place of the target text, and an open entry hides both, with its own empty
  // text where the signal title stood.
  KlubMessage.Set(Cp("Кабина 1"));
  ProcessKlubKeypad();
  EXPECT_EQ(KlubPromptText, Cp("Кабина 1"));
  Press(KlubKeyCommand);  // an open entry keeps its own prompt and text
  EXPECT_EQ(KlubPromptText, Cp("введите команду"));
  EXPECT_EQ(KlubEntryText, "");
}

TEST_F(KlubKeypad, WithoutKeysThePassStillKeepsTheLine) {
  // Drops the registered keys; validity and distance must not depend on having any.
  ResetCabTables();
  KlubTrackNumber = 2;
  KlubEntryState = 1;
  NextSignalDistance = 1200;
  ProcessKlubKeypad();
  EXPECT_EQ(KlubTrackDataValid, 1);
  EXPECT_EQ(KlubDistanceText, "1200");
}

TEST(KlubEntryValue, DigitsOrZero) {
  // Leading zeros are allowed, and 99999 comes back in full, so any narrowing happens where the
  // value is stored. Text that is not a number gives 0; the entry field can hold such text, since
  // it also shows signal titles.
  EXPECT_EQ(KlubEntryValue(""), 0);
  EXPECT_EQ(KlubEntryValue("00042"), 42);
  EXPECT_EQ(KlubEntryValue("99999"), 99999);
  EXPECT_EQ(KlubEntryValue("Ч2"), 0);
}

}  // namespace
