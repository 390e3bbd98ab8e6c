#!/bin/sh
# Before the sound modules load: the MIDI services and the emulator without a sequencer.
alsa_backend_test --gtest_filter='NoSequencer.*' --gtest_brief=1 --gtest_color=no || exit 1
if rifftap-emulator 2>/tmp/emulator.err; then
  echo "rifftap-emulator ran without a sequencer"
  exit 1
fi
grep -q 'no ALSA sequencer.*load the snd-seq module' /tmp/emulator.err || { cat /tmp/emulator.err; exit 1; }
