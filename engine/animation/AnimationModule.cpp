// Placeholder so the animation library has a source until its first file lands.
