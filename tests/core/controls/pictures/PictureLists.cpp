// The picture-list tests' resource module: no code, only its resources.
