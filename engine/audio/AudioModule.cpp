// Placeholder so the audio library has a source until its first file lands.
