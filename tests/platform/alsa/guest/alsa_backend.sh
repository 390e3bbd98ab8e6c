#!/bin/sh
# The MIDI services against the kernel's sequencer, Midi Through and rifftap-emulator.
exec alsa_backend_test --gtest_filter='-NoSequencer.*' --gtest_color=no
