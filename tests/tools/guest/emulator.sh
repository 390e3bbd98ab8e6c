#!/bin/sh
# rifftap-emulator against the kernel's sequencer.
exec emulator_test --gtest_color=no
