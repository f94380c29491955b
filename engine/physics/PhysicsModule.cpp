// Placeholder so the physics library has a source until its first file lands.
