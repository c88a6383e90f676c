// The picture button and label tests' resource module: no code, only its
// resources.
