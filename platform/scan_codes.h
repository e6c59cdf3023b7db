#pragma once
// PC keyboard scan codes of the extended keys: the byte after the 0 in the
// console stream. F1 to F10 run on without a gap; F11 and F12 came later and
// stand apart. The Ctrl variants are the codes the PC gave while Ctrl was held.

enum ScanCode : int {
  ScanNul = 3,  // Ctrl+@ (Ctrl+Space on a terminal)
  ScanShiftTab = 15,
  ScanF1 = 59,
  ScanF2 = 60,
  ScanF3 = 61,
  ScanF4 = 62,
  ScanF5 = 63,
  ScanF6 = 64,
  ScanF7 = 65,
  ScanF8 = 66,
  ScanF9 = 67,
  ScanF10 = 68,
  ScanHome = 71,
  ScanUp = 72,
  ScanPgUp = 73,
  ScanLeft = 75,
  ScanRight = 77,
  ScanEnd = 79,
  ScanDown = 80,
  ScanPgDn = 81,
  ScanIns = 82,
  ScanDel = 83,
  ScanCtrlLeft = 115,
  ScanCtrlRight = 116,
  ScanCtrlEnd = 117,
  ScanCtrlPgDn = 118,
  ScanCtrlHome = 119,
  ScanCtrlPgUp = 132,
  ScanF11 = 133,
  ScanF12 = 134,
  ScanCtrlUp = 141,
  ScanCtrlDown = 145,
  ScanCtrlIns = 146,
  ScanCtrlDel = 147,
};
