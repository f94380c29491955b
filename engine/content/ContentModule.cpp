// Placeholder so the content library has a source until its first file lands.
