"""Runs the built Torvane.mvx on an emulated i386 CPU, as a 32-bit host would."""
