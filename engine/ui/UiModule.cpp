// Placeholder so the ui library has a source until its first file lands.
