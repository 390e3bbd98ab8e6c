#!/bin/sh
# Before the sound modules load: the emulator without a sequencer exits and says why.
if rifftap-emulator 2>/tmp/emulator.err; then
  echo "rifftap-emulator ran without a sequencer"
  exit 1
fi
grep -q 'no ALSA sequencer.*load the snd-seq module' /tmp/emulator.err || { cat /tmp/emulator.err; exit 1; }
